// The one owner of everything the module keeps, from the host's load call to its unload call.
#pragma once

#include "app/app_state.h"
#include "host/host_abi.h"
#include "host/registration.h"
#include "module/actions.h"
#include "module/callbacks.h"
#include "platform/ui_wake.h"
#include "remote/remote_control.h"
#include "ui/window_hooks.h"

class ModuleState {
 public:
  ModuleState(reaper_plugin_info_t* record, const RemotePorts& remotePorts)
      : host(record), remote(app, remotePorts) {}
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;

  AppState app;
  // The load's record and what was registered through it.
  HostRecord host;
  ActionCommands actions;
  CallbackNesting callbacks;
  // The window and its key hook record; it goes before the state it shows.
  InterfaceWindow window;
  // Wakes the user-interface thread when a phone's line arrives; the server that wakes it goes first.
  platform::UiWake wake;
  // Made with the state it serves and gone before it.
  RemoteControl remote;
};

// The state of the current load; null outside one (and while the state is being made or dropped).
// The host's callbacks into the module have no other way to it, so only they ask; everything they call
// is given the state.
ModuleState* LoadedModule();
