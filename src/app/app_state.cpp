#include "app/app_state.h"

#include <cassert>
#include <utility>

#include "project/borrowed_settings.h"

namespace {

AppState* g_app = nullptr;

}  // namespace

AppState::AppState()
    : appBefore_(std::exchange(g_app, this)),
      settingsBefore_(BindSettingsKeeper(&settings)),
      showBefore_(BindShowState(&show)),
      practiseBefore_(BindPractiseEngine(&practise)),
      projectBefore_(BindProjectMemory(&project)) {}

AppState::~AppState() {
  // Whatever ended the runs, the user's settings come back.
  GiveBackEverything();
  BindProjectMemory(projectBefore_);
  BindPractiseEngine(practiseBefore_);
  BindShowState(showBefore_);
  BindSettingsKeeper(settingsBefore_);
  g_app = appBefore_;
}

AppState& TheApp() {
  assert(g_app != nullptr);
  return *g_app;
}
