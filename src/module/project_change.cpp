/*
 * Compares the host's current project with the one last followed and rebuilds the show state when
 * another project has become current. What the engines borrowed is first taken from them and kept
 * in leftBehind; then playback stops and the state is emptied; then kept settings go back if their
 * project is current again, and the new project's state is loaded. Loading before the reset would
 * lose the setlist just read. A project saved under a new path keeps its running show.
 */
#include "module/project_change.h"

#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "host/registration.h"
#include "module/module_state.h"
#include "practise/practise_engine.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"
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
void TakeBorrowedSettings(AppState& app, ReaProject* left, const std::string& path) {
  LeftBehind taken;
  taken.project = left;
  taken.path = path;
  taken.settings = TakeProjectSettings(app.settings);
  // When nothing was borrowed, an earlier leftBehind stays in place for its own project.
  if (left != nullptr && taken.settings.Any()) app.project.leftBehind = taken;
}

void GiveBackBorrowedSettings(ProjectMemory& followed, ReaProject* current, const std::string& path) {
  LeftBehind& b = followed.leftBehind;
  // Both must match, since an address alone could have been reused for another project.
  if (b.project == nullptr || b.project != current || b.path != path) return;
  GiveBackProjectSettings(b.settings);
  // Cleared so that the same settings are given back only once.
  b = LeftBehind{};
}

}  // namespace

void ResetForProjectChange(AppState& app) {
  EndPractiseRun(app.practise);
  StopEngine(app.show);
  ResetShowClockValues(app.show.clock);
  ResetAutoStart(app);
  ClearPlayedSet(app);
  SetNotice(app, std::string());
  ResetTimedStartTrigger(app.show.timedStart);
  app.show.setlist.items.clear();
  app.show.setlist.currentIndex = -1;
}

void DetectProjectChange(ModuleState& module) {
  if (!HaveLateHostFunction(module.host, "EnumProjects")) return;
  AppState& app = module.app;
  CurrentProject current;
  if (!ReadCurrentProject(current)) return;
  ReaProject* project = current.project;
  const std::string& path = current.path;
  ProjectMemory& followed = app.project;
  if (project == nullptr) {
    // No project was followed before either, so there is nothing to reset.
    if (followed.project == nullptr && followed.path.empty()) return;
    TakeBorrowedSettings(app, nullptr, std::string());
    ForgetProjectReading(app.project.reading);
    ResetForProjectChange(app);
    ForgetRememberedProject(app.project);
    EnterModeSelect(app);
    return;
  }
  if (project == followed.project && followed.path == path) return;
  if (project == followed.project) {
    // Saved under a new path: the same project, whose show goes on as it is.
    followed.path = path;
    return;
  }
  // Must run while followed still names the project being left.
  TakeBorrowedSettings(app, followed.project, followed.path);
  followed.project = project;
  followed.path = path;
  ForgetProjectReading(app.project.reading);
  ResetForProjectChange(app);
  GiveBackBorrowedSettings(followed, project, followed.path);
  LoadProjectState(app.show);
  app.ui.changed.liveList = true;
  EnterModeSelect(app);
  FollowLoadedShow(app);
}
