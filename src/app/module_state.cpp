/*
 * Binds this object's parts as the current state when it is made; when it goes, returns borrowed
 * host settings first, then rebinds the earlier parts in reverse order.
 */
#include "app/module_state.h"

#include "project/transport.h"

ModuleState::ModuleState()
    : showBefore_(BindShowState(&show)),
      practiseBefore_(BindPractiseEngine(&practise)),
      uiBefore_(BindInterfaceState(&ui)),
      projectBefore_(BindProjectMemory(&project)) {}

ModuleState::~ModuleState() {
  RestoreSmoothSeek();
  RestorePitchShiftMode();
  BindProjectMemory(projectBefore_);
  BindInterfaceState(uiBefore_);
  BindPractiseEngine(practiseBefore_);
  BindShowState(showBefore_);
}
