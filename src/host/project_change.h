// Following the host's current project: detection of a switch, and the reset that goes with it.
#pragma once

#include <string>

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
