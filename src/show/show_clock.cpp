#include "show/show_clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/clock.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/show_state.h"

const char* ShowStatusName(ShowStatus status) {
  switch (status) {
    case ShowStatus::LIVE:
      return "LIVE";
    case ShowStatus::FINISHED:
      return "FINISHED";
    default:
      return "PREPARED";
  }
}

void UpdateShowClock() {
  ShowClock& clock = TheShow().clock;
  const Setlist* setlist = TheShow().live.setlist;
  if (setlist != nullptr && IsValidIndex(*setlist, setlist->currentIndex))
    clock.currentIndex = setlist->currentIndex;
  if (clock.status != ShowStatus::LIVE) {
    // The elapsed time stays as it was, so a finished show keeps showing its final times.
    clock.remainingSeconds = std::max(0.0, clock.durationSeconds - clock.elapsedSeconds);
    clock.playbackRemainingSeconds = 0.0;
    clock.delaySeconds = 0.0;
    clock.hasDelay = false;
    clock.delayChangedMs = 0;
    return;
  }
  if (clock.startMs <= 0) return;
  const double elapsed = static_cast<double>(platform::WallMs() - clock.startMs) / 1000.0;
  // The system clock may be set back while a show runs: the show time never goes back with it.
  if (clock.elapsedFromMs != clock.startMs || elapsed > clock.elapsedSeconds) clock.elapsedSeconds = elapsed;
  clock.elapsedFromMs = clock.startMs;
  clock.remainingSeconds = std::max(0.0, clock.durationSeconds - clock.elapsedSeconds);
  clock.playbackRemainingSeconds = RemainingMusicTime();
  // The host's position and the wall clock are read a little apart, so while a song plays the overrun
  // wavers by a few hundredths around a constant: the figure shown must not follow that.
  StepSteadyDelay(clock, clock.playbackRemainingSeconds + clock.elapsedSeconds - clock.durationSeconds,
                  platform::TickMs());
}

void StepSteadyDelay(ShowClock& clock, double overrunSeconds, std::uint64_t nowMs) {
  if (clock.delayChangedMs != 0 && nowMs - clock.delayChangedMs < kDelayStepMs) return;
  const bool held = clock.hasDelay ? overrunSeconds > clock.delaySeconds - kDelayMarginSeconds &&
                                         overrunSeconds < clock.delaySeconds + 1.0 + kDelayMarginSeconds
                                   : overrunSeconds <= kDelayMarginSeconds;
  const bool hasDelay = overrunSeconds > 0.0;
  const double shown = hasDelay ? std::floor(overrunSeconds) : 0.0;
  // A fresh show takes the first figure as it is; later ones only when the overrun clearly moved.
  const bool fresh = clock.delayChangedMs == 0;
  if (!fresh && (held || (hasDelay == clock.hasDelay && shown == clock.delaySeconds))) return;
  clock.hasDelay = hasDelay;
  clock.delaySeconds = shown;
  clock.delayChangedMs = std::max<std::uint64_t>(nowMs, 1);
}

double RemainingMusicTime() {
  const Setlist* setlist = TheShow().live.setlist;
  const int current = TheShow().clock.currentIndex;
  if (setlist == nullptr || !IsValidIndex(*setlist, current)) return 0.0;
  const ScopedProjectView projectView;
  const std::vector<Region>& regions = projectView.Regions();
  double total = 0.0;
  const SetlistItem& item = setlist->items[static_cast<std::size_t>(current)];
  // A current song already played to its end counts no more.
  if (!item.isPause && current != TheShow().live.finishedIndex) {
    if (const Region* region = FindRegionIn(regions, item.regionId)) {
      const double pos = TheShow().live.playing ? HostPlayPosition() : 0.0;
      total += pos >= region->start && pos < region->end ? region->end - pos : RegionLength(*region);
    }
  }
  for (std::size_t i = static_cast<std::size_t>(current) + 1; i < setlist->items.size(); ++i) {
    if (setlist->items[i].isPause || TheShow().played.count(static_cast<int>(i)) != 0) continue;
    if (const Region* region = FindRegionIn(regions, setlist->items[i].regionId))
      total += RegionLength(*region);
  }
  return total;
}

bool EndShow() {
  ShowClock& clock = TheShow().clock;
  if (clock.status != ShowStatus::LIVE) return false;
  StopEngine();
  clock.finishMs = platform::WallMs();
  clock.status = ShowStatus::FINISHED;
  NoteShowChange(ShowChangeKind::ShowEnded, clock.currentIndex);
  UpdateShowClock();
  return SaveShowState();
}

void ResetShowClockValues() {
  ShowClock& clock = TheShow().clock;
  clock.status = ShowStatus::PREPARED;
  clock.startMs = 0;
  clock.finishMs = 0;
  clock.currentIndex = -1;
  clock.elapsedSeconds = 0.0;
  clock.remainingSeconds = 0.0;
  clock.playbackRemainingSeconds = 0.0;
  clock.hasDelay = false;
  clock.delaySeconds = 0.0;
  clock.delayChangedMs = 0;
  clock.elapsedFromMs = 0;
}

void ResetShow() {
  StopEngine();
  ResetShowClockValues();
  SaveShowState();
  ResetTimedStartTrigger();
}

void ResetTimedStartTrigger() { TheShow().timedStart = TimedStartTrigger{}; }

void TimedStartCheck(const TimedStartSetting& setting) {
  if (TheShow().clock.status != ShowStatus::PREPARED) return;
  const int hour = setting.hour;
  const int minute = setting.minute;
  // Compared as unsigned so that a negative hour or minute is out of range too.
  const bool valid = static_cast<unsigned>(hour) <= 23u && static_cast<unsigned>(minute) <= 59u;
  const bool enabled = setting.enabled;
  if (!enabled || !valid) {
    TheShow().timedStart = TimedStartTrigger{enabled, valid ? hour : -1, valid ? minute : -1, false};
    return;
  }
  if (TheShow().timedStart.enabled != enabled || TheShow().timedStart.hour != hour ||
      TheShow().timedStart.minute != minute) {
    TheShow().timedStart = TimedStartTrigger{enabled, hour, minute, false};  // a changed setting arms afresh
  } else if (TheShow().timedStart.triggered) {
    return;
  }
  const platform::TimeOfDay now = platform::LocalTimeOfDay();
  if (now.hour * 60 + now.minute != hour * 60 + minute) return;
  TheShow().timedStart.triggered = true;
  const std::size_t notesBefore = TheShow().changes.size();
  if (StartShow()) return;
  // Tried again on the next tick of this minute; whoever looks on hears of the refusal once.
  TheShow().timedStart.triggered = false;
  ShowChanges& notes = TheShow().changes;
  if (TheShow().timedStart.refused)
    notes.erase(std::remove_if(notes.begin() + static_cast<std::ptrdiff_t>(notesBefore), notes.end(),
                               [](const ShowChange& c) { return c.kind == ShowChangeKind::Refused; }),
                notes.end());
  TheShow().timedStart.refused = true;
}
