#include "module/project_change.h"

#include <cstring>
#include <utility>

#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/project_memory.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"

namespace {

// Takes what the engines saved of the project left away from them, so that stopping them changes
// nothing in the project now current.
void TakeBorrowedSettings(ReaProject* left, const std::string& path) {
  LiveEngine& live = TheShow().live;
  PractiseEngine& practise = ThePractise();
  LeftBehind taken;
  taken.project = left;
  taken.path = path;
  // One engine owns the transport at a time, so at most one of them has saved anything.
  for (std::pair<bool*, bool*> repeat : {std::pair{&live.repeatSaved, &live.repeatWasOn},
                                         std::pair{&practise.repeatSaved, &practise.repeatWasOn}}) {
    if (!*repeat.first || taken.repeatSaved) continue;
    taken.repeatSaved = true;
    taken.repeatWasOn = *repeat.second;
  }
  for (std::pair<bool*, TimeRange*> range :
       {std::pair{&live.selectionSaved, &live.selectionBefore},
        std::pair{&practise.selectionSaved, &practise.selectionBefore}}) {
    if (!*range.first || taken.selectionSaved) continue;
    taken.selectionSaved = true;
    taken.selection = *range.second;
  }
  live.repeatSaved = practise.repeatSaved = false;
  live.selectionSaved = practise.selectionSaved = false;
  if (left != nullptr && (taken.repeatSaved || taken.selectionSaved)) FollowedProject().leftBehind = taken;
}

void GiveBackBorrowedSettings(ReaProject* current, const std::string& path) {
  LeftBehind& b = FollowedProject().leftBehind;
  if (b.project == nullptr || b.project != current || b.path != path) return;
  if (b.repeatSaved) SetRepeat(b.repeatWasOn);
  RestoreTimeSelection(b.selectionSaved, b.selection);
  b = LeftBehind{};
}

}  // namespace

void ResetForProjectChange() {
  RestorePitchShiftMode();
  EndPractiseRun();
  StopEngine();
  ResetShowClockValues();
  ResetAutoStart();
  ClearPlayedSet();
  ResetTimedStartTrigger();
  TheShow().setlist.items.clear();
  TheShow().setlist.currentIndex = -1;
}

void DetectProjectChange() {
  CurrentProject current;
  if (!ReadCurrentProject(current)) return;
  ReaProject* project = current.project;
  const std::string& path = current.path;
  ProjectMemory& followed = FollowedProject();
  if (project == nullptr) {
    if (followed.project == nullptr && followed.path.empty()) return;
    TakeBorrowedSettings(nullptr, std::string());
    ForgetProjectReading();
    ResetForProjectChange();
    ForgetRememberedProject();
    EnterModeSelect();
    return;
  }
  if (project == followed.project && followed.path == path) return;
  // Saved under a new path, the project is still the one whose settings the engines hold.
  if (project != followed.project) TakeBorrowedSettings(followed.project, followed.path);
  followed.project = project;
  followed.path = path;
  ForgetProjectReading();
  ResetForProjectChange();
  GiveBackBorrowedSettings(project, followed.path);
  LoadProjectState();
  TheInterface().changed.liveList = true;
  EnterModeSelect();
}
