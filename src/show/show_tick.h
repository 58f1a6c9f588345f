// The show's share of one timer tick, in its fixed order, and the movement watch it keeps.
#pragma once

#include <cstdint>
#include <functional>

#include "show/show_clock.h"

struct ShowState;

// Where and when the play position last moved; the user-stop detection reads it.
struct PositionWatch {
  double lastPosition = -1.0;
  std::uint64_t lastMoveTick = 0;  // monotonic ms; 0 until the first tick
  // Whether the host played when the last tick's steps were done (after the module's own transport
  // calls of that tick), and whether the live engine started a song since: a stop by the user happens
  // between ticks, so only this comparison sees it.
  bool hostPlayingAtTickEnd = false;
  bool liveStartedSinceTickEnd = false;
  // Where playback stood at the end of the last tick, and when: a position far from where playing on
  // from there would have brought it is a click in the timeline. -1 when unknown.
  double tickEndPosition = -1.0;
  std::uint64_t tickEndMs = 0;
};

// Reads the transport, notes movement, then DetectHostStop, LiveTick, DetectUserStop, TimedStartCheck,
// AfterSongStep, `practiseStep` (may be null) and UpdateShowClock. Later steps read what earlier ones wrote.
// What the interface is to show of it is noted in the show state's changes.
void RunShowTickSteps(ShowState& show, const std::function<void()>& practiseStep,
                      const TimedStartSetting& timedStart);
