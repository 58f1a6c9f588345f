// The show's status, its clock against the planned length, the delay, and the timed start.
#pragma once

#include <cstdint>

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

void UpdateShowClock();
double RemainingMusicTime();
bool EndShow();
// Stops, and puts the show back to PREPARED with the timed start forgotten.
void ResetShow();
// Starts the show at the set minute of the day, once per setting, whatever page is shown; a time
// earlier than now is the next occurrence of that time. A start that fails is tried again within that
// minute, its refusal noted only the first time.
void TimedStartCheck(const TimedStartSetting& setting);
// Forgets what the timed start remembered, so the next enabled setting arms it afresh.
void ResetTimedStartTrigger();
// The clock's values back to a fresh PREPARED show; the duration is kept.
void ResetShowClockValues();
