// CPU time the calling thread has spent inside the module's RemoteControl::BroadcastState, counted by a
// wrapper the linker puts around it (see CMakeLists.txt).
#pragma once

#include <cstdint>

// Nanoseconds of thread CPU time spent in broadcasting since the last reset, by the thread that
// broadcasts (the host's user-interface thread). Read it on that thread, or after it has stopped.
std::int64_t BroadcastCpuNs();
void ResetBroadcastCpu();
