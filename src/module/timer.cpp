#include "module/timer.h"

#include "app/operations.h"
#include "app/ready_check.h"
#include "app/app_state.h"
#include "module/callbacks.h"
#include "module/entry.h"
#include "module/module_state.h"
#include "module/project_change.h"
#include "platform/ui_wake.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/snapshot.h"
#include "ui/window_hooks.h"

namespace {

class TickGuard {
 public:
  explicit TickGuard(CallbackNesting& nesting) : nesting_(nesting), entered_(!nesting.tickRunning) {
    nesting_.tickRunning = true;
  }
  ~TickGuard() {
    if (entered_) nesting_.tickRunning = false;
  }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
  bool Entered() const { return entered_; }

 private:
  CallbackNesting& nesting_;
  bool entered_;
};

}  // namespace

void TimerTick() {
  if (ModuleState* module = LoadedModule()) RunTimerTick(*module);
}

void RunTimerTick(ModuleState& module) {
  TickGuard guard(module.callbacks);
  if (!guard.Entered()) return;
  InCallback inCallback(module.callbacks);
  AppState& app = module.app;
  // The steps below read the project's markers and regions many times; they share one reading, taken
  // when the first of them asks, and the next tick reads the project afresh.
  const ScopedProjectView projectView(app.project.reading);
  DetectProjectChange(module);
  RemoteControl& remote = module.remote;
  remote.PublishProjectName();
  remote.PumpCommands();
  RunShowTick(app, [&app] { PractiseTick(app.practise); });
  // Reads the project and the host at most once a second, and only before a show.
  RefreshReadyCheck(app);
  PublishSnapshot(app.show);
  RefreshFromEngine(app);
  // The window follows whatever the phones' commands and the engines changed in this tick.
  module.window.RedrawFromState(app);
  module.remote.BroadcastState();
}

void PerformArrivedCommands() {
  ModuleState* module = LoadedModule();
  if (module == nullptr || module->callbacks.tickRunning || InsideCallback(module->callbacks)) return;
  InCallback inCallback(module->callbacks);
  AppState& app = module->app;
  const ScopedProjectView projectView(app.project.reading);
  module->remote.PumpCommands();
  // What the tick does after its pump, but the engines' own step: that stays the tick's.
  PublishSnapshot(app.show);
  RefreshFromEngine(app);
  module->window.RedrawFromState(app);
  module->remote.BroadcastState();
}

void StartCommandsOnArrival(ModuleState& module) {
  platform::UiWake& wake = module.wake;
  if (!wake.Start(&PerformArrivedCommands)) return;
  module.remote.Server().SetCommandArrived([&wake] { wake.Wake(); });
}

void StopCommandsOnArrival(ModuleState& module) {
  module.remote.Server().SetCommandArrived(nullptr);
  module.wake.Stop();
}
