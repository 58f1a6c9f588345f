#include "host/project_change.h"

#include <cstring>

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
    ResetForProjectChange();
    ForgetRememberedProject();
    EnterModeSelect();
    return;
  }
  if (project == g_rememberedProject && g_rememberedPath == path) return;
  g_rememberedProject = project;
  g_rememberedPath = path;
  ResetForProjectChange();
  LoadProjectState();
  EnterModeSelect();
}
