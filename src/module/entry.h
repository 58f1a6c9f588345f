// The exported entry point, declared for in-process callers (the tests and the stand-in host).
#pragma once

#include "host/host_abi.h"

extern "C" int ReaperPluginEntry(HostInstance instance, reaper_plugin_info_t* rec);
