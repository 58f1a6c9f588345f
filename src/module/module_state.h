// The one owner of everything the module keeps, from the host's load call to its unload call.
#pragma once

#include "app/app_state.h"
#include "ui/window_hooks.h"

class ModuleState {
 public:
  ModuleState() = default;
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;

  AppState app;
  // The window and its key hook record; it goes before the state it shows.
  InterfaceWindow window;
};

// The module's state from the host's load call to its unload call; null outside them.
ModuleState* LoadedModule();
