#include "module/timer.h"

#include "app/operations.h"
#include "app/ready_check.h"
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

bool g_tickRunning = false;

class TickGuard {
 public:
  TickGuard() : entered_(!g_tickRunning) { g_tickRunning = true; }
  ~TickGuard() {
    if (entered_) g_tickRunning = false;
  }
  bool Entered() const { return entered_; }

 private:
  bool entered_;
};

}  // namespace

void TimerTick() {
  TickGuard guard;
  if (!guard.Entered()) return;
  ModuleState* module = LoadedModule();
  if (module == nullptr) return;
  RemoteControl& remote = module->remote;
  InCallback inCallback;
  // The steps below read the project's markers and regions many times; they share one reading, taken
  // when the first of them asks, and the next tick reads the project afresh.
  ScopedProjectView projectView;
  DetectProjectChange();
  remote.PublishProjectName();
  remote.PumpCommands();
  RunShowTick(&PractiseTick);
  // Reads the project and the host at most once a second, and only before a show.
  RefreshReadyCheck();
  PublishSnapshot();
  RefreshFromEngine();
  // The window follows whatever the phones' commands and the engines changed in this tick.
  RedrawFromState();
  remote.BroadcastState();
}

void PerformArrivedCommands() {
  if (g_tickRunning || InsideCallback()) return;
  ModuleState* module = LoadedModule();
  if (module == nullptr) return;
  RemoteControl& remote = module->remote;
  InCallback inCallback;
  ScopedProjectView projectView;
  remote.PumpCommands();
  // What the tick does after its pump, but the engines' own step: that stays the tick's.
  PublishSnapshot();
  RefreshFromEngine();
  RedrawFromState();
  remote.BroadcastState();
}

void StartCommandsOnArrival(ModuleState& module) {
  if (!platform::StartUiWake(&PerformArrivedCommands)) return;
  module.remote.Server().SetCommandArrived(&platform::WakeUiThread);
}

void StopCommandsOnArrival(ModuleState* module) {
  if (module != nullptr) module->remote.Server().SetCommandArrived(nullptr);
  platform::StopUiWake();
}
