// The setlist and the show's settings, stored in the project's extension state (section "Gigbolt").
#pragma once

#include "show/setlist.h"

bool SaveSetlist(const Setlist& setlist);
bool LoadSetlist(Setlist& setlist);
// Puts setlist, live engine and show clock into their initial state for the current project.
void LoadProjectState();
bool SaveShowState();
bool SaveShowDuration(double seconds);
