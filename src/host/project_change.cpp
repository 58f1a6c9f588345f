/*
 * Compares the host's current project with the remembered handle and path and moves the module
 * over when they differ. The borrowed repeat and selection are taken from the engines first, then
 * the new project is remembered, the show state reset, settings left behind in that project given
 * back and its stored state loaded. What is remembered sits in the ProjectMemory behind g_bound,
 * which must be bound before anything here uses it.
 */
#include "host/project_change.h"

#include <cstring>
#include <utility>

#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "host/host_api.h"
#include "host/registration.h"
#include "practise/practise_engine.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"

namespace {

ProjectMemory* g_bound = nullptr;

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
  // With these flags cleared the engines count as having nothing saved, whether or not a record is
  // kept below.
  live.repeatSaved = practise.repeatSaved = false;
  live.selectionSaved = practise.selectionSaved = false;
  // Only one project's settings are kept: a new record replaces an older one, but leaving a
  // project with nothing saved keeps the older one.
  if (left != nullptr && (taken.repeatSaved || taken.selectionSaved)) g_bound->leftBehind = taken;
}

void GiveBackBorrowedSettings(ReaProject* current, const std::string& path) {
  LeftBehind& b = g_bound->leftBehind;
  // Handle and path must both match; otherwise the record stays for a later return to its project.
  if (b.project == nullptr || b.project != current || b.path != path) return;
  if (b.repeatSaved) SetRepeat(b.repeatWasOn);
  RestoreTimeSelection(b.selectionSaved, b.selection);
  b = LeftBehind{};
}

}  // namespace

// Takes the last path component without its final extension: "sets/Tour.2.rpp" gives "Tour.2", and
// "sets/tour/" gives "tour". A dot in first place is not taken as an extension, so ".rpp" stays
// whole.
std::string ProjectDisplayName(const std::string& path) {
  std::string trimmed = path;
  while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  const std::size_t slash = trimmed.find_last_of("\\/");
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name.empty() ? std::string("Untitled Project") : name;
}

const std::string& RememberedProjectPath() { return g_bound->path; }

void ForgetRememberedProject() { *g_bound = ProjectMemory{}; }

ProjectMemory* BindProjectMemory(ProjectMemory* memory) {
  ProjectMemory* before = g_bound;
  g_bound = memory;
  return before;
}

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
  if (g_host.EnumProjects == nullptr &&
      (g_hostRecord == nullptr || !BindLateHostFunction(g_hostRecord->GetFunc, "EnumProjects")))
    return;
  char path[4096] = {};
  // Index -1 asks for the project in the active tab; an unsaved one has an empty path.
  ReaProject* project = g_host.EnumProjects(-1, path, static_cast<int>(sizeof path));
  path[sizeof path - 1] = '\0';
  if (project == nullptr) {
    // The switch to no project was handled on an earlier tick; going on would return the user to
    // mode selection each time.
    if (g_bound->project == nullptr && g_bound->path.empty()) return;
    TakeBorrowedSettings(nullptr, std::string());
    ResetForProjectChange();
    ForgetRememberedProject();
    EnterModeSelect();
    return;
  }
  if (project == g_bound->project && g_bound->path == path) return;
  // Saved under a new path, the project is still the one whose settings the engines hold.
  if (project != g_bound->project) TakeBorrowedSettings(g_bound->project, g_bound->path);
  g_bound->project = project;
  g_bound->path = path;
  ResetForProjectChange();
  // Comes after the reset, when the engines have been stopped, so their stopping cannot undo what
  // is given back.
  GiveBackBorrowedSettings(project, g_bound->path);
  LoadProjectState();
  TheInterface().changed.liveList = true;
  EnterModeSelect();
}
