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
#include "support/app_access.h"

struct FuzzHost {
  platform::ManualClock clock;
  standin::FakeHost* host = nullptr;
  // The module's state, made without a host record (nothing is registered, and the project is never
  // switched); StartFresh makes a new one for an input that starts from a fresh load.
  std::optional<ModuleState> module;
  // What the target's checks reach through TheApp(): the module's state above.
  std::optional<BoundApp> bound;
  FuzzHost() {
    Fresh();
    platform::UseManualClock(&clock);
    host = new standin::FakeHost();
    host->SetRecording(false);
    FUZZ_CHECK(BindHostApi(host->Record()->GetFunc) == BindResult::Ok, "the stand-in lacks a function");
  }
  // A fresh module state, bound for the checks. Its remote control is made but never started.
  void Fresh() {
    bound.reset();
    module.reset();
    module.emplace(nullptr, RemotePorts{});
    bound.emplace(module->app);
  }
};

inline FuzzHost& TheFuzzHost() {
  static FuzzHost fuzzHost;
  return fuzzHost;
}
