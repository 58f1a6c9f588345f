// Following the host's current project: detection of a switch, and the reset that goes with it.
#pragma once

#include <string>

#include "host/host_abi.h"
#include "project/transport.h"

// The host keeps repeat and the time selection per project. What an engine had changed there when
// the user left the project cannot be given back in the project that is current then; it is given
// back when the project left is current again.
struct LeftBehind {
  ReaProject* project = nullptr;
  std::string path;
  bool repeatSaved = false;
  bool repeatWasOn = false;
  bool selectionSaved = false;
  TimeRange selection;
};

// The project followed: the one current at the last tick, and what was left behind in another.
struct ProjectMemory {
  ReaProject* project = nullptr;
  std::string path;
  LeftBehind leftBehind;
};

// Makes `memory` (may be null) the one followed and returns the one before; the module's state owns it.
ProjectMemory* BindProjectMemory(ProjectMemory* memory);

// The name the phones see for a project file path ("Untitled Project" for an unsaved one).
std::string ProjectDisplayName(const std::string& path);

// The project path remembered at the last tick.
const std::string& RememberedProjectPath();

// Notices a change of the host's current project and reloads the module's state for it.
// Skipped until the host's project enumeration can be looked up.
void DetectProjectChange();

// Stops live and practise playback and empties the module's show state (nothing is stored).
void ResetForProjectChange();

// Forgets the remembered project (used when the module loads afresh).
void ForgetRememberedProject();
