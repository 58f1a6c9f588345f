#include "module/timer.h"

#include "app/operations.h"
#include "module/project_change.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/transport.h"
#include "remote/remote_control.h"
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
  // The steps below read the project's markers and regions many times; they share one reading, taken
  // when the first of them asks, and the next tick reads the project afresh.
  ScopedProjectView projectView;
  DetectProjectChange();
  PublishProjectName();
  PumpRemoteCommands();
  RunShowTick(&PractiseTick);
  PublishSnapshot();
  RefreshFromEngine();
  // The window follows whatever the phones' commands and the engines changed in this tick.
  RedrawFromState();
  BroadcastRemoteState();
}
