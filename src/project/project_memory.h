// The project the module follows: which one was current at the last tick, under which path, and what
// the engines had borrowed of a project the user left.
#pragma once

#include <string>

#include "host/host_abi.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"

// The host keeps repeat, the time selection, the rate and the cursor per project. What an engine had
// changed there when the user left the project cannot be given back in the project that is current
// then; it is given back when the project left is current again.
struct LeftBehind {
  ReaProject* project = nullptr;
  std::string path;
  ProjectSettings settings;
};

// The project followed: the one current at the last tick, and what was left behind in another; and the
// shared reading of its markers and regions, which everything that reads them is given. The module's
// state owns it.
struct ProjectMemory {
  ReaProject* project = nullptr;
  std::string path;
  LeftBehind leftBehind;
  // A cache of what the host holds: reading it changes nothing the module keeps, so a const holder
  // reads too.
  mutable ProjectReading reading;
};

// The name the phones see for a project file path ("Untitled Project" for an unsaved one).
std::string ProjectDisplayName(const std::string& path);

// The project path remembered at the last tick.
const std::string& RememberedProjectPath(const ProjectMemory& project);

// Forgets the remembered project (used when the module loads afresh); the reading is forgotten on its own.
void ForgetRememberedProject(ProjectMemory& project);

// The host's current project and its file path (empty when unsaved); null when there is none.
struct CurrentProject {
  ReaProject* project = nullptr;
  std::string path;
};
// False while the host's project enumeration is not bound (the module's timer looks it up late, on its
// first tick and on every tick after until the host has it).
bool ReadCurrentProject(CurrentProject& current);
