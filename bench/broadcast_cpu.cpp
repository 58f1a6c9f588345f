#include "bench/broadcast_cpu.h"

#include <atomic>

#include "bench/figures.h"

namespace {

std::atomic<std::int64_t> g_broadcastCpuNs{0};

}  // namespace

// The linker's names for the module's `void RemoteControl::BroadcastState()`: the original, and the
// wrapper every call of it is sent to; the object is their one argument.
extern "C" void __real__ZN13RemoteControl14BroadcastStateEv(void* remote);

extern "C" void __wrap__ZN13RemoteControl14BroadcastStateEv(void* remote) {
  const std::int64_t start = ThreadCpuNs();
  __real__ZN13RemoteControl14BroadcastStateEv(remote);
  g_broadcastCpuNs += ThreadCpuNs() - start;
}

std::int64_t BroadcastCpuNs() { return g_broadcastCpuNs; }

void ResetBroadcastCpu() { g_broadcastCpuNs = 0; }
