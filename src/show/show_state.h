// Everything the show's engines keep from one tick to the next. The module's state owns one; the
// engines work on the one bound while that state lives.
#pragma once

#include <set>
#include <string>

#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_changes.h"
#include "show/show_clock.h"
#include "show/show_report.h"
#include "show/show_tick.h"
#include "show/snapshot.h"

// What the project holds of the running show's progress, as last written or read.
struct StoredProgress {
  int currentIndex = -1;
  std::string played;
};

struct ShowState {
  ShowState() { live.setlist = &setlist; }
  // The engine points at this setlist, so a copy would play another object's list.
  ShowState(const ShowState&) = delete;
  ShowState& operator=(const ShowState&) = delete;

  Setlist setlist;
  LiveEngine live;
  ShowClock clock;
  TimedStartTrigger timedStart;
  PositionWatch positionWatch;
  ShowSnapshot snapshot;  // written only by PublishSnapshot
  ShowChanges changes;    // noted by the engines, taken by the interface
  ShowRecorder recorder;  // what the running show did, for its report
  StoredProgress stored;
  // The played marks as the interface last showed them: a played song is no music to come.
  std::set<int> played;
};

// The bound show state; there is one exactly while the module's state exists.
ShowState& TheShow();
// Makes `state` (may be null) the bound one and returns the one bound before.
ShowState* BindShowState(ShowState* state);
