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

// What the timed start saw of the auto-start setting, so that it fires once per setting.
struct TimedStartTrigger {
  bool enabled = false;
  int hour = -1;
  int minute = -1;
  bool triggered = false;
};

void UpdateShowClock();
double RemainingMusicTime();
bool EndShow();
void ResetShow();
void TimedStartCheck();
// Forgets what the timed start remembered, so the next enabled setting arms it afresh.
void ResetTimedStartTrigger();
// The clock's values back to a fresh PREPARED show; the duration is kept.
void ResetShowClockValues();
