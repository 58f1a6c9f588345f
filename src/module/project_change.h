// Following the host's current project: detection of a switch, and the reset that goes with it.
#pragma once

class AppState;
class ModuleState;

// Notices a change of the host's current project and reloads the module's state for it.
// Skipped until the host's project enumeration can be looked up.
void DetectProjectChange(ModuleState& module);

// Stops live and practise playback and empties the module's show state (nothing is stored).
void ResetForProjectChange(AppState& app);
