// What the setup page says: the regions offered for adding, the setlist rows, the SONGS and MUSIC TIME lines,
// the warning when the music exceeds the set time, and which duration entry to select.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/markers.h"
#include "show/setlist.h"
#include "ui/text_format.h"

class AppState;

// The item data of the add chooser's entry that stands for no region: region numbers start at 0.
constexpr int kNoRegionChoice = -1;

// The regions the add chooser offers, in the host's order, with the region number as item data. The regions
// already in the setlist are left out (every region number is a song, 99 too); when none is left, the single
// entry "All songs are already in the setlist" with data kNoRegionChoice, which adding refuses.
std::vector<ChooserEntry> ComposeRegionChoices(const Setlist* setlist, const std::vector<Region>& regions);

// What "+" says when it adds nothing: "Choose a song first." while the project has no song the chooser could
// offer (no region), else "This song is already in the setlist.".
std::string AddSongRefusalText(const std::vector<Region>& regions);
// The same from the host's regions.
std::string CurrentAddSongRefusalText(const AppState& app);

// What one row of the setup setlist list shows.
struct SetupRowData {
  std::uint64_t number = 0;  // songs counted from 1; a pause holds the number of songs before it
  int regionId = -1;
  bool isPause = false;
  bool autoStart = false;
  bool autoStartAllowed = false;  // a song that is first or follows a song: it gets the "A" button
  bool missing = false;           // a song whose region is not in the project
  std::string title;              // song title or "PAUSE"
  std::string duration;           // mm:ss of the region length; "--:--" for a pause
};
std::vector<SetupRowData> ComposeSetupRows(const Setlist* setlist, const std::vector<Region>& regions);

// Summed length of the setlist's songs; a song whose region is missing and every pause add nothing.
double MusicTime(const Setlist* setlist, const std::vector<Region>& regions);
// "SONGS: " and the count.
std::string SongsText(int songCount);
// "MUSIC TIME: " and the music time as hh:mm:ss.
std::string MusicTimeText(double musicSeconds);
// "THE SETLIST EXCEEDS THE SET TIME BY " and the excess as hh:mm:ss when the music is strictly longer than
// the show, else empty.
std::string ExceedWarningText(double musicSeconds, double showDurationSeconds);

// The duration chooser's minute counts (5, 10, ..., 480) and the text of each ("45min", "1h05min",
// "8h00min").
std::vector<int> DurationEntryMinutes();
std::string DurationEntryText(int minutes);
// The index of the entry to select for a show duration, given each entry's minute count: the duration in
// whole minutes (halves round up, at least 5), else the nearest entry (the first on ties). -1 for no entries.
int SelectDurationEntry(const std::vector<int>& entryMinutes, double showDurationSeconds);

// Everything the setup page refresh writes, in one piece.
struct SetupPageTexts {
  std::vector<ChooserEntry> regionChoices;  // select entry 0
  std::vector<SetupRowData> rows;
  int songCount = 0;
  double musicSeconds = 0.0;
  std::string songsText;
  std::string musicTimeText;
  std::string exceedText;
  int durationEntry = -1;  // index into the duration entries given
};
SetupPageTexts ComposeSetupPage(const Setlist* setlist, const std::vector<Region>& regions,
                                double showDurationSeconds, const std::vector<int>& durationEntryMinutes);
// The same for the interface's setlist and show duration, from the host's regions.
SetupPageTexts CurrentSetupPage(const AppState& app, const std::vector<int>& durationEntryMinutes);
// The warning for the interface's setlist and show duration, from the host's regions.
std::string CurrentExceedWarningText(const AppState& app);
