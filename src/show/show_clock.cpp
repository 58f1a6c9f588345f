#include "show/show_clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/clock.h"
#include "project/markers.h"
#include "project/transport.h"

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

void UpdateClock(ShowClock& clock, const MusicToCome& music) {
  const Setlist* setlist = music.setlist;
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
  clock.playbackRemainingSeconds = RemainingMusicTime(clock, music);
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

double RemainingMusicTime(const ShowClock& clock, const MusicToCome& music) {
  const Setlist* setlist = music.setlist;
  const int current = clock.currentIndex;
  if (setlist == nullptr || !IsValidIndex(*setlist, current)) return 0.0;
  const ScopedProjectView projectView(music.reading);
  double total = 0.0;
  const SetlistItem& item = setlist->items[static_cast<std::size_t>(current)];
  // A current song already played to its end counts no more.
  if (!item.isPause && current != music.finishedIndex) {
    if (const Region* region = projectView.Find(item.regionId)) {
      const double pos = music.playing ? HostPlayPosition() : 0.0;
      total += pos >= region->start && pos < region->end ? region->end - pos : RegionLength(*region);
    }
  }
  for (std::size_t i = static_cast<std::size_t>(current) + 1; i < setlist->items.size(); ++i) {
    if (setlist->items[i].isPause ||
        (music.played != nullptr && music.played->count(static_cast<int>(i)) != 0))
      continue;
    if (const Region* region = projectView.Find(setlist->items[i].regionId))
      total += RegionLength(*region);
  }
  return total;
}

void ResetShowClockValues(ShowClock& clock) {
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

void ResetTimedStartTrigger(TimedStartTrigger& trigger) { trigger = TimedStartTrigger{}; }
