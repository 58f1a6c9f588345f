#include "show/show_tick.h"

#include <cmath>

#include "platform/clock.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/show_clock.h"
#include "show/show_state.h"

namespace {

// Remembers `pos` when it moved by more than a millisecond since the last movement.
void NotePlayPosition(double pos, std::uint64_t now) {
  PositionWatch& w = TheShow().positionWatch;
  if (w.lastPosition < 0.0 || std::fabs(pos - w.lastPosition) > 0.001) {
    w.lastPosition = pos;
    w.lastMoveTick = now;
  } else if (w.lastMoveTick == 0) {
    w.lastMoveTick = now;
  }
}

}  // namespace

void RunShowTickSteps(void (*practiseStep)(), const TimedStartSetting& timedStart) {
  // Read before the engine acts, so that the user-stop detection sees the tick's starting point.
  const bool wasPlaying = TheShow().live.playing;
  const bool hostPlayingBefore = HostIsPlaying();
  const double pos = HostPlayPosition();
  const std::uint64_t now = platform::TickMs();
  NotePlayPosition(pos, now);
  DetectHostStop(TheShow().positionWatch.hostPlayingAtTickEnd, hostPlayingBefore);
  LiveTick();
  DetectUserStop(wasPlaying, now);
  TimedStartCheck(timedStart);
  AfterSongStep();
  if (practiseStep != nullptr) practiseStep();
  UpdateShowClock();
  TheShow().positionWatch.hostPlayingAtTickEnd = HostIsPlaying();
  TheShow().positionWatch.liveStartedSinceTickEnd = false;
}
