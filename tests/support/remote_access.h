// The loaded module's remote control, for tests that reach into it: the names the module's remote
// layer once had for it, so the tests read as the phones' traffic goes.
#pragma once

#include <string>

#include "module/entry.h"
#include "module/module_state.h"
#include "remote/remote_control.h"

inline RemoteControl& TheRemoteControl() { return LoadedModule()->remote; }
// Null while the module is not loaded.
inline RemoteServer* TheRemoteServer() {
  ModuleState* module = LoadedModule();
  return module != nullptr ? &module->remote.Server() : nullptr;
}
inline std::string BuildStateMessage() { return TheRemoteControl().BuildStateMessage(); }
inline void HandleRemoteCommand(const std::string& line) { TheRemoteControl().HandleCommand(line); }
inline void BroadcastRemoteState() { TheRemoteControl().BroadcastState(); }
inline SharedPageView BuildPageView() { return TheRemoteControl().BuildPageView(); }
