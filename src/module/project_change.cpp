#include "module/project_change.h"

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/borrowed_settings.h"
#include "project/project_memory.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"

namespace {

// Takes what the engines borrowed of the project left away from them, so that stopping them changes
// nothing in the project now current.
void TakeBorrowedSettings(ReaProject* left, const std::string& path) {
  LeftBehind taken;
  taken.project = left;
  taken.path = path;
  taken.settings = TakeProjectSettings(TheApp().settings);
  if (left != nullptr && taken.settings.Any()) TheApp().project.leftBehind = taken;
}

void GiveBackBorrowedSettings(ReaProject* current, const std::string& path) {
  LeftBehind& b = TheApp().project.leftBehind;
  if (b.project == nullptr || b.project != current || b.path != path) return;
  GiveBackProjectSettings(b.settings);
  b = LeftBehind{};
}

}  // namespace

void ResetForProjectChange() {
  EndPractiseRun(TheApp().practise);
  StopEngine(TheApp().show);
  ResetShowClockValues(TheApp().show.clock);
  ResetAutoStart();
  ClearPlayedSet();
  SetNotice(std::string());
  ResetTimedStartTrigger(TheApp().show.timedStart);
  TheApp().show.setlist.items.clear();
  TheApp().show.setlist.currentIndex = -1;
}

void DetectProjectChange() {
  CurrentProject current;
  if (!ReadCurrentProject(current)) return;
  ReaProject* project = current.project;
  const std::string& path = current.path;
  ProjectMemory& followed = TheApp().project;
  if (project == nullptr) {
    if (followed.project == nullptr && followed.path.empty()) return;
    TakeBorrowedSettings(nullptr, std::string());
    ForgetProjectReading();
    ResetForProjectChange();
    ForgetRememberedProject(TheApp().project);
    EnterModeSelect();
    return;
  }
  if (project == followed.project && followed.path == path) return;
  if (project == followed.project) {
    // Saved under a new path: the same project, whose show goes on as it is.
    followed.path = path;
    return;
  }
  TakeBorrowedSettings(followed.project, followed.path);
  followed.project = project;
  followed.path = path;
  ForgetProjectReading();
  ResetForProjectChange();
  GiveBackBorrowedSettings(project, followed.path);
  LoadProjectState(TheApp().show);
  TheInterface().changed.liveList = true;
  EnterModeSelect();
  FollowLoadedShow();
}
