// The show's status, its clock against the planned length, the delay, and the timed start.
#pragma once

#include <cstdint>
#include <set>

#include "project/markers.h"
#include "show/setlist.h"

enum class ShowStatus : int { PREPARED = 0, LIVE = 1, FINISHED = 2 };

// "PREPARED", "LIVE", "FINISHED".
const char* ShowStatusName(ShowStatus status);

constexpr double kDefaultShowDurationSeconds = 2700.0;

struct ShowClock {
  ShowStatus status = ShowStatus::PREPARED;
  std::int64_t startMs = 0;
  std::int64_t finishMs = 0;
  int currentIndex = -1;
  double durationSeconds = kDefaultShowDurationSeconds;
  double elapsedSeconds = 0.0;
  double remainingSeconds = 0.0;
  double playbackRemainingSeconds = 0.0;
  // The delay in whole seconds, as shown. It moves at most once a second and holds still while the
  // overrun only wavers around a whole second.
  bool hasDelay = false;
  double delaySeconds = 0.0;
  std::uint64_t delayChangedMs = 0;  // monotonic ms of its last change; 0: free to change at once
  std::int64_t elapsedFromMs = 0;    // the start the elapsed time was last computed from
};

// The overrun may waver this far outside the whole second shown before the delay figure moves.
constexpr double kDelayMarginSeconds = 0.35;
// The delay figure changes at most this often.
constexpr std::uint64_t kDelayStepMs = 1000;

// The shown delay for an overrun of `overrunSeconds` at monotonic `nowMs`: a new whole second only when
// the overrun has clearly left the one shown and a second has passed since the last change.
void StepSteadyDelay(ShowClock& clock, double overrunSeconds, std::uint64_t nowMs);

// What the timed start saw of the auto-start setting, so that it fires once per setting and reports a
// refusal once.
struct TimedStartTrigger {
  bool enabled = false;
  int hour = -1;
  int minute = -1;
  bool triggered = false;
  bool refused = false;
};

// The auto-start setting as the interface holds it.
struct TimedStartSetting {
  bool enabled = false;
  int hour = 0;
  int minute = 0;
};

// What the clock counts as music to come: the setlist from the clock's current entry on, less the songs
// marked played and the current song when it was played to its end; while it plays, the current song
// counts from the host's play position. The songs' regions come from `reading`.
struct MusicToCome {
  ProjectReading& reading;
  const Setlist* setlist = nullptr;
  int finishedIndex = -1;
  bool playing = false;
  const std::set<int>* played = nullptr;
};

// The clock's times as of now; a show not LIVE keeps its elapsed time and shows no delay.
void UpdateClock(ShowClock& clock, const MusicToCome& music);
double RemainingMusicTime(const ShowClock& clock, const MusicToCome& music);
// The clock's values back to a fresh PREPARED show; the duration is kept.
void ResetShowClockValues(ShowClock& clock);
// Forgets what the timed start remembered, so the next enabled setting arms it afresh.
void ResetTimedStartTrigger(TimedStartTrigger& trigger);
