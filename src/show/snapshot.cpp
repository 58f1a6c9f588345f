/*
 * Copies the live state into one struct for display, reading the host's position just once so that
 * both position fields come from the same moment.
 */
#include "show/snapshot.h"

#include "project/transport.h"
#include "show/show_state.h"

void PublishSnapshot(ShowState& show) {
  ShowSnapshot& s = show.snapshot;
  s.clock = show.clock;
  s.currentIndex = show.setlist.items.empty() ? -1 : show.setlist.currentIndex;
  s.selectedIndex = -1;
  s.playing = show.live.playing;
  s.hostPosition = HostPlayPosition();
  s.position = show.live.playing ? s.hostPosition : 0.0;
  s.regionStart = show.live.regionStart;
  s.regionEnd = show.live.regionEnd;
}
