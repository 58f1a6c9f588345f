#include "module/timer.h"

#include "app/app_state.h"
#include "app/operations.h"
#include "app/ready_check.h"
#include "module/callbacks.h"
#include "module/project_change.h"
#include "platform/ui_wake.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/transport.h"
#include "remote/remote_control.h"
#include "remote/server.h"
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
  InCallback inCallback;
  // The steps below read the project's markers and regions many times; they share one reading, taken
  // when the first of them asks, and the next tick reads the project afresh.
  ScopedProjectView projectView;
  DetectProjectChange();
  PublishProjectName();
  PumpRemoteCommands();
  RunShowTick([] { PractiseTick(TheApp().practise); });
  // Reads the project and the host at most once a second, and only before a show.
  RefreshReadyCheck();
  PublishSnapshot(TheApp().show);
  RefreshFromEngine();
  // The window follows whatever the phones' commands and the engines changed in this tick.
  RedrawFromState();
  BroadcastRemoteState();
}

void PerformArrivedCommands() {
  if (g_tickRunning || InsideCallback()) return;
  InCallback inCallback;
  ScopedProjectView projectView;
  PumpRemoteCommands();
  // What the tick does after its pump, but the engines' own step: that stays the tick's.
  PublishSnapshot(TheApp().show);
  RefreshFromEngine();
  RedrawFromState();
  BroadcastRemoteState();
}

void StartCommandsOnArrival() {
  if (!platform::StartUiWake(&PerformArrivedCommands)) return;
  if (RemoteServer* server = TheRemoteServer()) server->SetCommandArrived(&platform::WakeUiThread);
}

void StopCommandsOnArrival() {
  if (RemoteServer* server = TheRemoteServer()) server->SetCommandArrived(nullptr);
  platform::StopUiWake();
}
