/*
 * Binds the module's parts for as long as it lives; modules whose lifetimes overlap must go newest
 * first, or a dead one's parts are bound again.
 */
#include "app/module_state.h"

#include "project/borrowed_settings.h"

// Members initialise in declaration order, so each part is built before its address is bound.
ModuleState::ModuleState()
    : settingsBefore_(BindSettingsKeeper(&settings)),
      showBefore_(BindShowState(&show)),
      practiseBefore_(BindPractiseEngine(&practise)),
      uiBefore_(BindInterfaceState(&ui)),
      projectBefore_(BindProjectMemory(&project)) {}

ModuleState::~ModuleState() {
  // Whatever ended the runs, the user's settings come back.
  GiveBackEverything();
  BindProjectMemory(projectBefore_);
  BindInterfaceState(uiBefore_);
  BindPractiseEngine(practiseBefore_);
  BindShowState(showBefore_);
  BindSettingsKeeper(settingsBefore_);
}
