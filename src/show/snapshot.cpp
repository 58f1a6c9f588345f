#include "show/snapshot.h"

#include "project/transport.h"
#include "show/live_engine.h"
#include "show/setlist.h"

ShowSnapshot g_publishedSnapshot;

void PublishSnapshot() {
  ShowSnapshot& s = g_publishedSnapshot;
  s.currentIndex = g_setlist.items.empty() ? -1 : g_setlist.currentIndex;
  s.selectedIndex = -1;
  s.playing = g_liveEngine.playing;
  s.position = g_liveEngine.playing ? HostPlayPosition() : 0.0;
  s.regionStart = g_liveEngine.regionStart;
  s.regionEnd = g_liveEngine.regionEnd;
  s.status = g_showClock.status;
  s.startMs = g_showClock.startMs;
  s.finishMs = g_showClock.finishMs;
  s.durationSeconds = g_showClock.durationSeconds;
  s.elapsedSeconds = g_showClock.elapsedSeconds;
  s.remainingSeconds = g_showClock.remainingSeconds;
  s.playbackRemainingSeconds = g_showClock.playbackRemainingSeconds;
  s.hasDelay = g_showClock.hasDelay;
  s.delaySeconds = g_showClock.delaySeconds;
}
