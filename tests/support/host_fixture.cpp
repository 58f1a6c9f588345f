#include "support/host_fixture.h"

#include "host/host_api.h"
#include "module/entry.h"
#include "module/module_state.h"

namespace {
std::uint64_t g_lastTestTickMs = 0;
}

platform::ManualClock HostFixture::ContinuedClock() {
  platform::ManualClock clock;
  if (g_lastTestTickMs + 1000 > clock.tickMs) {
    const std::uint64_t forward = g_lastTestTickMs + 1000 - clock.tickMs;
    clock.tickMs += forward;
    clock.wallMs += static_cast<std::int64_t>(forward);
  }
  return clock;
}

HostFixture::HostFixture() = default;

HostFixture::~HostFixture() {
  if (clock.tickMs > g_lastTestTickMs) g_lastTestTickMs = clock.tickMs;
  UnloadModule();
  // The module's table would otherwise still point into this host for the next test.
  ClearHostApi();
}

bool HostFixture::LoadModule() {
  // In-process loads start the module's server; the system picks the discovery port, so test runs in
  // parallel (and a stand-in program on the product port) never meet.
  SetRemotePortsForLoads(RemotePorts{0, pagePorts});
  loaded_ = ReaperPluginEntry(nullptr, host.Record()) == 1;
  return loaded_;
}

void HostFixture::UnloadModule() {
  if (!loaded_) return;
  ReaperPluginEntry(nullptr, nullptr);
  loaded_ = false;
}

void HostFixture::Tick(int ticks) {
  for (int i = 0; i < ticks; ++i) host.FireTimer();
}

void HostFixture::RunMs(std::uint64_t ms, std::uint64_t stepMs) {
  if (stepMs == 0) stepMs = 1;
  while (ms > 0) {
    const std::uint64_t step = ms < stepMs ? ms : stepMs;
    clock.AdvanceMs(step);
    ms -= step;
    host.FireTimer();
  }
}
