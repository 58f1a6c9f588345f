#include "bench/broadcast_cpu.h"

#include <atomic>

#include "bench/figures.h"

namespace {

std::atomic<std::int64_t> g_broadcastCpuNs{0};

}  // namespace

// The linker's names for the module's `void BroadcastRemoteState()`: the original, and the wrapper
// every call of it is sent to.
extern "C" void __real__Z20BroadcastRemoteStatev();

extern "C" void __wrap__Z20BroadcastRemoteStatev() {
  const std::int64_t start = ThreadCpuNs();
  __real__Z20BroadcastRemoteStatev();
  g_broadcastCpuNs += ThreadCpuNs() - start;
}

std::int64_t BroadcastCpuNs() { return g_broadcastCpuNs; }

void ResetBroadcastCpu() { g_broadcastCpuNs = 0; }
