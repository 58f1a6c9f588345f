// The state of setlist, engine and clock as of the last timer tick, for the pages and the phones.
#pragma once

#include "show/show_clock.h"

struct ShowState;

struct ShowSnapshot {
  ShowClock clock;
  // The setlist's current entry; -1 for an empty list.
  int currentIndex = -1;
  int selectedIndex = -1;
  bool playing = false;
  // The host's play position as this snapshot read it; `position` is that while a song plays, else 0.
  double hostPosition = 0.0;
  double position = 0.0;
  double regionStart = 0.0;
  double regionEnd = 0.0;
};

// Copies the show state into its snapshot.
void PublishSnapshot(ShowState& show);
