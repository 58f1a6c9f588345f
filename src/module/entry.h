// The exported entry point, declared for in-process callers (the tests and the stand-in host).
#pragma once

#include "host/host_abi.h"

extern "C" int ReaperPluginEntry(HostInstance instance, reaper_plugin_info_t* rec);

struct RemotePorts;

// The ports the remote control binds from the next load on: the product's unless an in-process host
// (a test, a benchmark) lets the system choose them. Kept before any load, so outside the module's
// state.
void SetRemotePortsForLoads(const RemotePorts& ports);
