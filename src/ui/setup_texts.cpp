/*
 * Composes the setlist setup page: the chooser of songs still to add, the setlist rows, the
 * totals, the warning for too much music and the selected show duration. ComposeSetupPage draws
 * them all from one setlist and one region list, so rows, song count and times agree with each
 * other. The Current functions supply the project's regions at the tick's reading, the show's
 * setlist and the duration from the interface's clock snapshot.
 */
#include "ui/setup_texts.h"

#include <cmath>
#include <cstdlib>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "show/set_plan.h"
#include "show/show_state.h"

namespace {

bool InSetlist(const Setlist* setlist, int regionId) {
  if (setlist == nullptr) return false;
  for (const SetlistItem& item : setlist->items)
    if (item.regionId == regionId) return true;
  return false;
}

double LengthOf(const Region* region) { return region != nullptr ? RegionLength(*region) : 0.0; }

}  // namespace

std::vector<ChooserEntry> ComposeRegionChoices(const Setlist* setlist, const std::vector<Region>& regions) {
  std::vector<ChooserEntry> entries;
  for (const Region& region : regions) {
    if (InSetlist(setlist, region.id)) continue;
    entries.push_back(ChooserEntry{RegionEntryText(region), region.id});
  }
  // The chooser always has an entry; kNoRegionChoice as its data marks this one as a message
  // instead of a song.
  if (entries.empty())
    entries.push_back(ChooserEntry{"All songs are already in the setlist", kNoRegionChoice});
  return entries;
}

// Only words the refusal; whether the song is refused must be decided before the call.
std::string AddSongRefusalText(const std::vector<Region>& regions) {
  return regions.empty() ? "Choose a song first." : "This song is already in the setlist.";
}

std::string CurrentAddSongRefusalText(const AppState& app) {
  const ScopedProjectView view(app.project.reading);
  return AddSongRefusalText(view.Regions());
}

std::vector<SetupRowData> ComposeSetupRows(const Setlist* setlist, const std::vector<Region>& regions) {
  std::vector<SetupRowData> rows;
  if (setlist == nullptr) return rows;
  std::uint64_t songs = 0;
  for (std::size_t i = 0; i < setlist->items.size(); ++i) {
    const SetlistItem& item = setlist->items[i];
    SetupRowData row;
    row.regionId = item.regionId;
    row.isPause = item.isPause;
    row.autoStart = item.autoStart;
    // A song directly after a pause may not start by itself. Testing `i == 0` first keeps the look
    // at the previous item inside the list.
    row.autoStartAllowed = !item.isPause && (i == 0 || !setlist->items[i - 1].isPause);
    if (item.isPause) {
      // A pause repeats the number of the song before it and uses up none: song, pause, song are
      // numbered 1, 1, 2.
      row.number = songs;
      row.title = kPauseTitle;
      row.duration = "--:--";
    } else {
      const Region* region = FindRegionIn(regions, item.regionId);
      // A song whose region is missing still takes a number, and its length counts as 0.
      row.number = ++songs;
      row.title = SongTitle(region, item.regionId);
      row.duration = FormatMmSs(LengthOf(region));
      row.missing = region == nullptr;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

double MusicTime(const Setlist* setlist, const std::vector<Region>& regions) {
  return setlist != nullptr ? PlannedMusicSeconds(*setlist, regions) : 0.0;
}

std::string SongsText(int songCount) { return "SONGS: " + std::to_string(songCount); }

std::string MusicTimeText(double musicSeconds) { return "MUSIC TIME: " + FormatHms(musicSeconds); }

std::string ExceedWarningText(double musicSeconds, double showDurationSeconds) {
  // Written as a negation so that a value that is not a number gives no warning, as does an exact
  // fit. 3700 seconds of music in a 3600 second show reads 00:01:40.
  if (!(musicSeconds > showDurationSeconds)) return std::string();
  return "THE SETLIST EXCEEDS THE SET TIME BY " + FormatHms(musicSeconds - showDurationSeconds);
}

std::vector<int> DurationEntryMinutes() {
  std::vector<int> minutes;
  for (int m = 5; m <= 480; m += 5) minutes.push_back(m);
  return minutes;
}

// 55 gives "55min", 60 gives "1h00min" and 125 gives "2h05min".
std::string DurationEntryText(int minutes) {
  if (minutes <= 59) return std::to_string(minutes) + "min";
  return std::to_string(minutes / 60) + "h" + ZeroPadded(minutes % 60, 2) + "min";
}

// An exact match returns at once; otherwise the whole list is searched, so it need not be sorted.
// 450 seconds round to 8 minutes, and between entries 5 and 10 the distances 3 and 2 choose 10.
int SelectDurationEntry(const std::vector<int>& entryMinutes, double showDurationSeconds) {
  if (entryMinutes.empty()) return -1;
  // The duration comes from the project: anything below 5 minutes (or not a number) reads as 5, and an absurd
  // length is capped before it becomes an integer.
  const double rounded = std::trunc(showDurationSeconds / 60.0 + 0.5);
  const int wanted = rounded >= 5.0 ? (rounded < 1.0e6 ? static_cast<int>(rounded) : 1000000) : 5;
  int best = -1;
  long long bestDistance = 0;
  for (int i = 0; i < static_cast<int>(entryMinutes.size()); ++i) {
    const int m = entryMinutes[static_cast<std::size_t>(i)];
    if (m == wanted) return i;
    const long long distance = std::llabs(static_cast<long long>(m) - wanted);
    // The strict comparison keeps the earlier entry when two are equally near.
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

SetupPageTexts ComposeSetupPage(const Setlist* setlist, const std::vector<Region>& regions,
                                double showDurationSeconds, const std::vector<int>& durationEntryMinutes) {
  SetupPageTexts page;
  page.regionChoices = ComposeRegionChoices(setlist, regions);
  page.rows = ComposeSetupRows(setlist, regions);
  for (const SetupRowData& row : page.rows)
    if (!row.isPause) ++page.songCount;
  page.musicSeconds = MusicTime(setlist, regions);
  page.songsText = SongsText(page.songCount);
  page.musicTimeText = MusicTimeText(page.musicSeconds);
  page.exceedText = ExceedWarningText(page.musicSeconds, showDurationSeconds);
  page.durationEntry = SelectDurationEntry(durationEntryMinutes, showDurationSeconds);
  return page;
}

SetupPageTexts CurrentSetupPage(const AppState& app, const std::vector<int>& durationEntryMinutes) {
  const ScopedProjectView view(app.project.reading);
  return ComposeSetupPage(&app.show.setlist, view.Regions(), app.ui.snapshot.clock.durationSeconds,
                          durationEntryMinutes);
}

// Uses the same setlist, regions and duration as CurrentSetupPage, so the warning can be renewed
// alone without composing the rows and choosers.
std::string CurrentExceedWarningText(const AppState& app) {
  const ScopedProjectView view(app.project.reading);
  return ExceedWarningText(MusicTime(&app.show.setlist, view.Regions()),
                           app.ui.snapshot.clock.durationSeconds);
}
