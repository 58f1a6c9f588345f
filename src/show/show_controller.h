// The show as a whole: it comes back from the project, starts (by hand or at the set time), moves on
// after each song, ends and is reset. It works the live engine, the clock and what is stored in the
// project; none of those knows of the others above it.
#pragma once

#include <set>

#include "show/show_clock.h"

struct ShowState;

// Puts setlist, live engine and show clock into the state stored in the current project: a show left
// LIVE (or FINISHED) comes back as it was stored, with its current song and the clock's start.
void LoadProjectState(ShowState& show);
// The played marks are what the show clock counts as played. The current song and the played marks
// of a LIVE or FINISHED show are written only when they changed since they were last stored or read,
// so that a show survives leaving its project and coming back.
void SaveShowProgress(ShowState& show, const std::set<int>& played);
// The show clock's times as of now, from the setlist and what the engine plays.
void UpdateShowClock(ShowState& show);

bool StartShow(ShowState& show);
bool EndShow(ShowState& show);
// Stops, and puts the show back to PREPARED with the timed start forgotten.
void ResetShow(ShowState& show);
// Starts the show at the set minute of the day, once per setting, whatever page is shown; a time
// earlier than now is the next occurrence of that time. A start that fails is tried again within that
// minute, its refusal noted only the first time.
void TimedStartCheck(ShowState& show, const TimedStartSetting& setting);
// After a song played to its end: marks it, then goes on to the next song that starts by itself, stops
// at a pause or before a song started by hand, or ends the show after its last song.
void AfterSongStep(ShowState& show);
