#include "show/setlist.h"

Setlist g_setlist;
