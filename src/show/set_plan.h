// The planned running order in time: each entry's planned start in show time, the songs' lengths as
// the regions give them and pauses taking no planned time, as the show clock counts them.
#pragma once

#include <vector>

#include "project/markers.h"
#include "show/setlist.h"

// The region length of the song at each entry; 0 for pauses and songs whose region is missing.
std::vector<double> PlannedLengths(const Setlist& setlist, const std::vector<Region>& regions);
// Seconds from the show's start to each entry's planned start.
std::vector<double> PlannedStarts(const std::vector<double>& lengths);
// The planned music time of the whole setlist.
double PlannedMusicSeconds(const Setlist& setlist, const std::vector<Region>& regions);
