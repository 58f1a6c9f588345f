// The state of setlist, engine and clock as of the last timer tick, for the pages and the phones.
#pragma once

#include <cstdint>

#include "show/show_clock.h"

struct ShowSnapshot {
  ShowStatus status = ShowStatus::PREPARED;
  std::int64_t startMs = 0;
  std::int64_t finishMs = 0;
  int currentIndex = -1;
  int selectedIndex = -1;
  bool playing = false;
  double position = 0.0;
  double regionStart = 0.0;
  double regionEnd = 0.0;
  double durationSeconds = kDefaultShowDurationSeconds;
  double elapsedSeconds = 0.0;
  double remainingSeconds = 0.0;
  double playbackRemainingSeconds = 0.0;
  bool hasDelay = false;
  double delaySeconds = 0.0;
};

// Written only by PublishSnapshot.
extern ShowSnapshot g_publishedSnapshot;

void PublishSnapshot();
