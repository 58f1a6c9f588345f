// The stand-in host a fuzz target binds the module to, on a clock of the target's own. Made once and
// kept for the life of the process: the fuzzer never unloads the module, and a host that went away
// under it would leave the bound functions dangling.
#pragma once

#include <optional>

#include "fuzz/fuzz_check.h"
#include "host/host_api.h"
#include "module/module_state.h"
#include "platform/clock.h"
#include "standin/fake_host.h"

struct FuzzHost {
  platform::ManualClock clock;
  standin::FakeHost* host = nullptr;
  // The module's state, made without a host record (nothing is registered, and the project is never
  // switched); StartFresh makes a new one for an input that starts from a fresh load.
  std::optional<ModuleState> module;
  FuzzHost() {
    module.emplace(nullptr);
    platform::UseManualClock(&clock);
    host = new standin::FakeHost();
    host->SetRecording(false);
    FUZZ_CHECK(BindHostApi(host->Record()->GetFunc) == BindResult::Ok, "the stand-in lacks a function");
  }
};

inline FuzzHost& TheFuzzHost() {
  static FuzzHost fuzzHost;
  return fuzzHost;
}
