// The state a test, a benchmark or a fuzz target reaches into: the loaded module's while one is
// loaded, else the one bound last (a test's own, made while nothing is loaded).
#pragma once

#include <cassert>
#include <utility>

#include "app/app_state.h"
#include "module/module_state.h"

// Binds `app` for as long as it lives; the one bound before comes back when it goes.
class BoundApp {
 public:
  explicit BoundApp(AppState& app) : before_(std::exchange(Slot(), &app)) {}
  ~BoundApp() { Slot() = before_; }
  BoundApp(const BoundApp&) = delete;
  BoundApp& operator=(const BoundApp&) = delete;

  static AppState*& Slot() {
    static AppState* bound = nullptr;
    return bound;
  }

 private:
  AppState* before_;
};

inline AppState& TheApp() {
  if (ModuleState* module = LoadedModule()) return module->app;
  assert(BoundApp::Slot() != nullptr);
  return *BoundApp::Slot();
}

inline InterfaceState& TheInterface() { return TheApp().ui; }
inline ShowState& TheShow() { return TheApp().show; }
inline PractiseEngine& ThePractise() { return TheApp().practise; }
