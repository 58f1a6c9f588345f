// The one owner of everything the module keeps, from the host's load call to its unload call.
#pragma once

#include "app/app_state.h"

class ModuleState {
 public:
  ModuleState() = default;
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;

  AppState app;
};
