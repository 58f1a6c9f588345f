// Text pieces shared by every page: clock texts (platform/clock_text.h), song names, chooser entries and row
// numbers. All texts are UTF-8; the window converts them at its edge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock_text.h"
#include "project/markers.h"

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
