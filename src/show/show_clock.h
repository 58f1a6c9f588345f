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
  bool hasDelay = false;
  double delaySeconds = 0.0;
};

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
