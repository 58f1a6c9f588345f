// What happened in one show, entry by entry: planned and actual starts, what was played, the stops and
// re-plays, the songs passed over. A recorder follows the show's notes from START SHOW to END SHOW.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/markers.h"
#include "show/setlist.h"
#include "show/show_changes.h"

struct ReportEntry {
  int regionId = -1;
  bool isPause = false;
  std::string name;               // the region's name when the show started
  double plannedLength = 0.0;     // seconds; 0 for pauses and missing songs
  double plannedStart = 0.0;      // show seconds: the planned songs before it played back to back
  int starts = 0;                 // every start; the ones after the first are re-plays
  std::int64_t startWallMs = 0;   // the first start, wall clock; meaningful when starts > 0
  double startShowSeconds = 0.0;  // the first start, show time
  double delaySeconds = 0.0;      // the first start against its planned start (late > 0)
  double playedSeconds = 0.0;     // all its plays together
  int stops = 0;                  // stopped by the user
  bool missing = false;           // refused: its region was not in the project
};

enum class EntryOutcome { Played, PassedOver, NotReached, Pause };

struct ShowReport {
  std::int64_t startWallMs = 0;
  std::int64_t endWallMs = 0;
  double durationSeconds = 0.0;  // the set time planned for the show
  std::vector<ReportEntry> entries;
};

// Played when it started; a song never started before the last entry that did is passed over; later
// songs were not reached.
EntryOutcome OutcomeOf(const ShowReport& report, std::size_t index);
int Replays(const ReportEntry& entry);

struct ReportSummary {
  int songsPlanned = 0;
  int songsPlayed = 0;
  double setSeconds = 0.0;      // from START SHOW to END SHOW
  double plannedSeconds = 0.0;  // the planned music time
  double largestDelaySeconds = 0.0;
  int largestDelayEntry = -1;  // -1 when no song started late
};
ReportSummary Summarise(const ShowReport& report);

struct ShowRecorder {
  bool recording = false;
  ShowReport report;
  int playing = -1;  // the entry whose play is being timed
  std::int64_t playingSinceMs = 0;
};

// A new report for the show that starts now with `setlist`: what was recorded before is dropped.
void BeginReport(ShowRecorder& recorder, const Setlist& setlist, const std::vector<Region>& regions,
                 std::int64_t startWallMs, double durationSeconds);
// Follows the engines' notes, read at `nowWallMs`; true when the show ended among them, the report then
// being complete (and the recorder no longer recording).
bool RecordShowChanges(ShowRecorder& recorder, const ShowChanges& changes, std::int64_t nowWallMs);

// The report as one line of text for the project's extension state (no line breaks, names escaped),
// and back; false for a text that is not such a line.
std::string EncodeReport(const ShowReport& report);
bool DecodeReport(const std::string& text, ShowReport& report);
