#include "ui/interface_state.h"

PluginWindow g_window;
