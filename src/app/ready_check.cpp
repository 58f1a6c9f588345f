/*
 * Builds the list of things that could spoil the coming show and applies the fixes offered with
 * them. ReadReadyLines gathers the lines afresh from the setlist, then the tracks, then the
 * transport; that fixed order matters because Publish compares the new list with the old one entry
 * by entry. Publish is where the interface's copy is replaced and the views are told. The two fix
 * functions first ask whether the music allows a change, then go through ApplyFix and read
 * everything again, so the lines shown afterwards come from the host and not from the assumption
 * that a fix worked.
 */
#include "app/ready_check.h"

#include <cmath>
#include <cstddef>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "platform/clock.h"
#include "project/host_switches.h"
#include "project/markers.h"
#include "project/project_dirty.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "show/set_plan.h"
#include "show/show_state.h"

namespace {

// A rate of 1.0004 passes as normal, while 1.001 gets a line.
constexpr double kRateTolerance = 0.0005;
constexpr double kBeatTolerance = 0.001;

// Without a `fix` the line carries ReadyFix::None, which ApplyFix answers with true, so such a
// line never makes a fix-all fail.
ReadyLine Line(ReadyIssue issue, ReadyFix fix = ReadyFix::None) {
  ReadyLine line;
  line.issue = issue;
  line.fix = fix;
  return line;
}

void AddTrackLines(std::vector<ReadyLine>& lines) {
  // One pass fills both lines, so a track that is both muted and soloed is named in each; a line
  // without names is not added.
  ReadyLine muted = Line(ReadyIssue::TracksMuted, ReadyFix::UnmuteTracks);
  ReadyLine soloed = Line(ReadyIssue::TracksSoloed, ReadyFix::UnsoloTracks);
  for (const BackingTrackRow& row : ListTrackRows()) {
    if (row.muted) muted.names.push_back(row.name);
    if (row.soloed) soloed.names.push_back(row.name);
  }
  if (!muted.names.empty()) lines.push_back(muted);
  if (!soloed.names.empty()) lines.push_back(soloed);
  if (IsMasterMuted()) lines.push_back(Line(ReadyIssue::MasterMuted, ReadyFix::UnmuteMaster));
}

void AddTransportLines(std::vector<ReadyLine>& lines) {
  const double rate = GetMasterPlayRate();
  if (std::fabs(rate - 1.0) > kRateTolerance) {
    ReadyLine line = Line(ReadyIssue::PlayRate, ReadyFix::NormalRate);
    line.amount = rate;
    lines.push_back(line);
  }
  if (IsRepeatOn()) lines.push_back(Line(ReadyIssue::Repeat, ReadyFix::RepeatOff));
  if (IsTimeSelectionSet()) lines.push_back(Line(ReadyIssue::TimeSelection, ReadyFix::ClearSelection));
  if (IsMetronomeOn()) lines.push_back(Line(ReadyIssue::Metronome, ReadyFix::MetronomeOff));
}

// What the bar grid says of a region as the target of a hand-over; nothing when the host's tempo map
// cannot tell.
void AddHandOverLines(std::vector<ReadyLine>& lines, const Region& region, int songNumber) {
  const std::optional<BeatPosition> at = BeatPositionAt(region.start);
  // An unusable answer adds no line, since a false warning would be worse than silence here.
  if (!at || at->beatsPerBar <= 0 || !std::isfinite(at->beatInBar) || !std::isfinite(at->fullBeats)) return;
  // A start a hair before a bar line reads as almost a full bar, so both ends count: in a bar of 4
  // beats, 3.9995 is 0.0005 from the line and passes.
  const bool onBarLine = std::fabs(at->beatInBar) <= kBeatTolerance ||
                         std::fabs(at->beatInBar - at->beatsPerBar) <= kBeatTolerance;
  ReadyLine line;
  line.songNumber = songNumber;
  line.regionId = region.id;
  if (!onBarLine) {
    line.issue = ReadyIssue::HandOverOffBar;
    lines.push_back(line);
  }
  // The bar is measured from the region's own start, even off the bar line: 4 beats at a steady
  // 120 BPM last 2 s, so a region of 1.5 s is reported. One region can get both lines.
  const double barEnd = TimeOfBeats(at->fullBeats + at->beatsPerBar);
  if (std::isfinite(barEnd) && RegionLength(region) < barEnd - region.start - kBeatTolerance) {
    line.issue = ReadyIssue::HandOverShortRegion;
    lines.push_back(line);
  }
}

void AddSetlistLines(const AppState& app, std::vector<ReadyLine>& lines) {
  const Setlist& setlist = app.show.setlist;
  const ScopedProjectView view(app.project.reading);
  const std::vector<Region>& regions = view.Regions();
  int songNumber = 0;
  bool anySong = false;
  for (std::size_t i = 0; i < setlist.items.size(); ++i) {
    const SetlistItem& item = setlist.items[i];
    if (item.isPause) continue;
    anySong = true;
    // Pauses take no number but missing songs do: in song, pause, missing song, the last is
    // reported as number 2.
    ++songNumber;
    const Region* region = view.Find(item.regionId);
    if (region == nullptr) {
      ReadyLine line = Line(ReadyIssue::MissingSong);
      line.songNumber = songNumber;
      line.regionId = item.regionId;
      lines.push_back(line);
      continue;
    }
    // Only a song directly after another song is handed over to; the first entry and a song after
    // a pause are not checked against the bar grid.
    const bool handedOver = item.autoStart && i > 0 && !setlist.items[i - 1].isPause;
    if (handedOver) AddHandOverLines(lines, *region, songNumber);
  }
  if (!anySong) return;
  const double music = PlannedMusicSeconds(setlist, regions);
  const double duration = app.show.clock.durationSeconds;
  // Any excess is reported, a shortfall only beyond a fifth of the set time: for 3600 s the limit
  // is 720 s, so 3000 s of music passes and 2700 s is reported with 900.
  if (music > duration) {
    ReadyLine line = Line(ReadyIssue::SetTooLong);
    line.amount = music - duration;
    lines.push_back(line);
  } else if (duration - music > duration * kMuchShorterShare) {
    ReadyLine line = Line(ReadyIssue::SetTooShort);
    line.amount = duration - music;
    lines.push_back(line);
  }
}

void Publish(AppState& app, std::vector<ReadyLine> lines) {
  ReadyCheck& check = app.ui.ready;
  check.read = true;
  // Noted even when the lines are the same, because RefreshReadyCheck spaces its readings by this
  // time.
  check.readAtMs = platform::TickMs();
  if (lines == check.lines) return;
  check.lines = std::move(lines);
  app.ui.changed.readyCheck = true;
}

bool ClearTrackFlags(AppState& app, bool solo) {
  bool all = true;
  bool any = false;
  for (const BackingTrackRow& row : ListTrackRows()) {
    if (!(solo ? row.soloed : row.muted)) continue;
    any = true;
    // The setter comes before `&& all`, so one refused track does not keep the rest from being
    // tried.
    all = (solo ? SetTrackSolo(row.trackIndex, false) : SetTrackMute(row.trackIndex, false)) && all;
  }
  if (any) {
    MarkCurrentProjectDirty();
    // The sound-check rows show what the host holds now.
    app.ui.trackRows = ListTrackRows();
    app.ui.changed.trackList = true;
  }
  return all;
}

bool ApplyFix(AppState& app, ReadyFix fix) {
  switch (fix) {
    case ReadyFix::None:
      return true;
    case ReadyFix::UnmuteTracks:
      return ClearTrackFlags(app, false);
    case ReadyFix::UnsoloTracks:
      return ClearTrackFlags(app, true);
    case ReadyFix::UnmuteMaster:
      if (!SetMasterMute(false)) return false;
      MarkCurrentProjectDirty();
      return true;
    case ReadyFix::NormalRate:
      // The module's own rate goes back to 1 whatever the host answers; the result tells only
      // whether the host took it.
      app.ui.practiseRate = 1.0;
      app.ui.changed.rate = true;
      return SetMasterPlayRate(1.0);
    case ReadyFix::RepeatOff:
      return SetRepeat(false);
    case ReadyFix::ClearSelection:
      ClearTimeSelection();
      // Success is judged by asking whether a selection is still set.
      return !IsTimeSelectionSet();
    case ReadyFix::MetronomeOff:
      return SetMetronome(false);
  }
  return false;
}

const char* const kPlayingRefusal = "The host's settings are not changed while music plays.";
const char* const kNotTakenRefusal = "The host did not take the change.";

}  // namespace

std::vector<ReadyLine> ReadReadyLines(const AppState& app) {
  std::vector<ReadyLine> lines;
  AddSetlistLines(app, lines);
  AddTrackLines(lines);
  AddTransportLines(lines);
  return lines;
}

void RefreshReadyCheck(AppState& app) {
  if (app.show.clock.status == ShowStatus::LIVE) return;
  const ReadyCheck& check = app.ui.ready;
  // The first reading waits for nothing; after one at 5000 ms, a call at 5999 returns and one at
  // 6000 reads again.
  if (check.read && platform::TickMs() - check.readAtMs < kReadyCheckIntervalMs) return;
  Publish(app, ReadReadyLines(app));
}

void RereadReadyCheck(AppState& app) { Publish(app, ReadReadyLines(app)); }

ReadyFixRefusal FixReadyIssue(AppState& app, ReadyFix fix) {
  if (!Allowed(GuardedAction::ReadyFix, CurrentMusic(app))) return std::string(kPlayingRefusal);
  const bool taken = ApplyFix(app, fix);
  // Read again even after a failed fix, as part of it may have been taken, such as some tracks of
  // several.
  RereadReadyCheck(app);
  if (!taken) return std::string(kNotTakenRefusal);
  return std::nullopt;
}

ReadyFixRefusal FixAllReadyIssues(AppState& app) {
  if (!Allowed(GuardedAction::ReadyFix, CurrentMusic(app))) return std::string(kPlayingRefusal);
  bool taken = true;
  // The loop runs over one reading taken before the first fix, and ApplyFix stands before `&&
  // taken` so that a failure does not skip the later fixes.
  for (const ReadyLine& line : ReadReadyLines(app)) taken = ApplyFix(app, line.fix) && taken;
  RereadReadyCheck(app);
  if (!taken) return std::string(kNotTakenRefusal);
  return std::nullopt;
}
