// Text pieces shared by every page: clock texts, song names, chooser entries and row numbers.
// All texts are UTF-8; the window converts them at its edge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "project/markers.h"

// "hh:mm:ss" of the seconds clamped below at 0 and truncated; hours do not wrap (100 h gives "100:00:00").
std::string FormatHms(double seconds);
// "mm:ss" with the hours folded into the minutes (1 h 15 min gives "75:00"); clamped and truncated the same
// way.
std::string FormatMmSs(double seconds);
// Decimal digits of `value`, zero-padded on the left to at least `width` digits.
std::string ZeroPadded(std::int64_t value, int width);
// A row's song number with at least two digits ("01", "12", "123").
std::string FormatRowNumber(std::uint64_t number);

// The title of a song in the lists and the song line: the region's name, or "Song " and the number when the
// region is missing or unnamed.
std::string SongTitle(const Region* region, int regionId);
// A region as the song choosers offer it: its name (or "Song" when unnamed, without the number), " - " and
// FormatMmSs of its length.
std::string RegionEntryText(const Region& region);

// The markers of a region, as ListMarkersInRegion gives them; composers take it so tests can hand in their
// own.
using MarkerLister = std::function<std::vector<ProjectMarker>(const Region&)>;

// One entry of a chooser: its text and its item data.
struct ChooserEntry {
  std::string text;
  int data = 0;

  bool operator==(const ChooserEntry& o) const { return text == o.text && data == o.data; }
};

inline constexpr const char* kPauseTitle = "PAUSE";
// What a pause row of either setlist list shows in place of number, title and duration.
inline constexpr const char* kPauseRowText = "----------------  PAUSE  ----------------";
// Follows the title of a song whose region is not in the project, in the setup and live lists.
inline constexpr const char* kMissingSongMark = " (missing)";
