#include "host/project_change.h"

#include <cstring>
#include <utility>

#include "host/host_api.h"
#include "host/registration.h"
#include "practise/practise_engine.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "ui/interface_state.h"
#include "ui/page_transitions.h"

namespace {

ReaProject* g_rememberedProject = nullptr;
std::string g_rememberedPath;

// The host keeps repeat and the time selection per project. What an engine had changed there when
// the user left the project cannot be given back in the project that is current then; it is given
// back when the project left is current again.
struct LeftBehind {
  ReaProject* project = nullptr;
  std::string path;
  bool repeatSaved = false;
  bool repeatWasOn = false;
  bool selectionSaved = false;
  TimeRange selection;
};
LeftBehind g_leftBehind;

// Takes what the engines saved of the project left away from them, so that stopping them changes
// nothing in the project now current.
void TakeBorrowedSettings(ReaProject* left, const std::string& path) {
  LiveEngine& live = g_liveEngine;
  PractiseEngine& practise = g_practise;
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
  if (left != nullptr && (taken.repeatSaved || taken.selectionSaved)) g_leftBehind = taken;
}

void GiveBackBorrowedSettings(ReaProject* current, const std::string& path) {
  LeftBehind& b = g_leftBehind;
  if (b.project == nullptr || b.project != current || b.path != path) return;
  if (b.repeatSaved) SetRepeat(b.repeatWasOn);
  RestoreTimeSelection(b.selectionSaved, b.selection);
  b = LeftBehind{};
}

}  // namespace

std::string ProjectDisplayName(const std::string& path) {
  std::string trimmed = path;
  while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  const std::size_t slash = trimmed.find_last_of("\\/");
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name.empty() ? std::string("Untitled Project") : name;
}

const std::string& RememberedProjectPath() { return g_rememberedPath; }

void ForgetRememberedProject() {
  g_rememberedProject = nullptr;
  g_rememberedPath.clear();
  g_leftBehind = LeftBehind{};
}

void ResetForProjectChange() {
  RestorePitchShiftMode();
  EndPractiseRun();
  StopEngine();
  ResetShowClockValues();
  ResetAutoStart();
  ClearPlayedSet();
  ResetTimedStartTrigger();
  g_setlist.items.clear();
  g_setlist.currentIndex = -1;
}

void DetectProjectChange() {
  if (g_host.EnumProjects == nullptr &&
      (g_hostRecord == nullptr || !BindLateHostFunction(g_hostRecord->GetFunc, "EnumProjects")))
    return;
  char path[4096] = {};
  ReaProject* project = g_host.EnumProjects(-1, path, static_cast<int>(sizeof path));
  path[sizeof path - 1] = '\0';
  if (project == nullptr) {
    if (g_rememberedProject == nullptr && g_rememberedPath.empty()) return;
    TakeBorrowedSettings(nullptr, std::string());
    ResetForProjectChange();
    ForgetRememberedProject();
    EnterModeSelect();
    return;
  }
  if (project == g_rememberedProject && g_rememberedPath == path) return;
  // Saved under a new path, the project is still the one whose settings the engines hold.
  if (project != g_rememberedProject) TakeBorrowedSettings(g_rememberedProject, g_rememberedPath);
  g_rememberedProject = project;
  g_rememberedPath = path;
  ResetForProjectChange();
  GiveBackBorrowedSettings(project, g_rememberedPath);
  LoadProjectState();
  EnterModeSelect();
}
