// The setlist and the show's settings, stored in the project's extension state (section "Gigbolt").
#pragma once

#include <set>
#include <string>

#include "show/setlist.h"
#include "show/show_clock.h"

// What the project holds of the running show's progress, as last written or read.
struct StoredProgress {
  int currentIndex = -1;
  std::string played;
};

bool SaveSetlist(const Setlist& setlist);
bool LoadSetlist(Setlist& setlist);
// The show's length as stored; the default when none is stored that a clock could count with.
double StoredShowDuration();
// A show stored LIVE (or FINISHED) into `clock` and the setlist's current entry, as it was stored,
// with its current song and the clock's start; nothing changes for a show stored otherwise.
void LoadStoredShow(ShowClock& clock, Setlist& setlist);
bool SaveShowState(const ShowClock& clock);
// Writes the current song and the played marks of `now` where they differ from `stored`, which then
// holds them.
void WriteShowProgress(StoredProgress& stored, const StoredProgress& now);
// The played marks stored with the show (indices of `setlist`).
std::set<int> StoredPlayedMarks(const Setlist& setlist);
// "0,2,5": the played setlist indices in order, as they are stored.
std::string PlayedText(const std::set<int>& played);
bool SaveShowDuration(ShowClock& clock, double seconds);
