#include "show/show_tick.h"

#include <cmath>

#include "platform/clock.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"

namespace {

// Remembers `pos` when it moved by more than a millisecond since the last movement.
void NotePlayPosition(ShowState& show, double pos, std::uint64_t now) {
  PositionWatch& w = show.positionWatch;
  if (w.lastPosition < 0.0 || std::fabs(pos - w.lastPosition) > 0.001) {
    w.lastPosition = pos;
    w.lastMoveTick = now;
  } else if (w.lastMoveTick == 0) {
    w.lastMoveTick = now;
  }
}

// Farther than this from where playback would be is a jump; the audible position lags a jump or a
// start by the output latency at most, well below it.
constexpr double kJumpSeconds = 0.5;

// The host played through since the last tick, and its position is not where that would have brought
// it (the show plays at the normal rate).
bool PositionJumped(const ShowState& show, double pos, bool hostPlayingNow, std::uint64_t now) {
  const PositionWatch& w = show.positionWatch;
  if (!w.hostPlayingAtTickEnd || !hostPlayingNow || w.liveStartedSinceTickEnd || w.tickEndPosition < 0.0)
    return false;
  const double expected = w.tickEndPosition + static_cast<double>(now - w.tickEndMs) / 1000.0;
  return std::fabs(pos - expected) > kJumpSeconds;
}

}  // namespace

void RunShowTickSteps(ShowState& show, const std::function<void()>& practiseStep,
                      const TimedStartSetting& timedStart) {
  // Read before the engine acts, so that the user-stop detection sees the tick's starting point.
  const bool wasPlaying = show.live.playing;
  const bool hostPlayingBefore = HostIsPlaying();
  const double pos = HostPlayPosition();
  const std::uint64_t now = platform::TickMs();
  NotePlayPosition(show, pos, now);
  DetectHostStop(show, show.positionWatch.hostPlayingAtTickEnd, hostPlayingBefore);
  if (PositionJumped(show, pos, hostPlayingBefore, now)) FollowUserSeek(show, pos);
  LiveTick(show);
  DetectUserStop(show, wasPlaying, now);
  TimedStartCheck(show, timedStart);
  AfterSongStep(show);
  if (practiseStep) practiseStep();
  UpdateShowClock(show);
  PositionWatch& w = show.positionWatch;
  w.hostPlayingAtTickEnd = HostIsPlaying();
  w.liveStartedSinceTickEnd = false;
  w.tickEndPosition = w.hostPlayingAtTickEnd && show.live.playing ? HostPlayPosition() : -1.0;
  w.tickEndMs = platform::TickMs();
}
