// The one owner of everything the module keeps, from the host's load call to its unload call.
#pragma once

#include "app/app_state.h"
#include "remote/remote_control.h"

class ModuleState {
 public:
  explicit ModuleState(const RemotePorts& remotePorts) : remote(app, remotePorts) {}
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;

  AppState app;
  // Made with the state it serves and gone before it.
  RemoteControl remote;
};
