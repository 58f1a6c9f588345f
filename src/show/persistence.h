// The setlist and the show's settings, stored in the project's extension state (section "Gigbolt").
#pragma once

#include <set>

#include "show/setlist.h"

bool SaveSetlist(const Setlist& setlist);
bool LoadSetlist(Setlist& setlist);
// Puts setlist, live engine and show clock into the state stored in the current project: a show left
// LIVE (or FINISHED) comes back as it was stored, with its current song and the clock's start.
void LoadProjectState();
bool SaveShowState();
// The played marks are what the show clock counts as played. The current song and the played marks
// of a LIVE or FINISHED show are written only when they changed
// since they were last stored or read, so that a show survives leaving its project and coming back.
void SaveShowProgress(const std::set<int>& played);
// The played marks stored with the show (setlist indices).
std::set<int> StoredPlayedMarks();
bool SaveShowDuration(double seconds);
