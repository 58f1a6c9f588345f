// The one owner of everything the module keeps: the setlist, the engines, the show clock and its
// snapshot, the interface state and the project followed. The entry point makes one at load and drops
// it at unload; a test gets a fresh module by making one. While it lives, its parts are the bound ones
// the engines and front ends work on; the one it replaced is bound again when it goes.
#pragma once

#include "app/interface_state.h"
#include "practise/practise_engine.h"
#include "project/borrowed_settings.h"
#include "project/project_memory.h"
#include "show/show_state.h"

class ModuleState {
 public:
  ModuleState();
  // Gives back the host settings the module still borrows, then binds the state it replaced.
  ~ModuleState();
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;

  SettingsKeeper settings;
  ShowState show;
  PractiseEngine practise;
  InterfaceState ui;
  ProjectMemory project;

 private:
  SettingsKeeper* settingsBefore_;
  ShowState* showBefore_;
  PractiseEngine* practiseBefore_;
  InterfaceState* uiBefore_;
  ProjectMemory* projectBefore_;
};
