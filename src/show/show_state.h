// Everything the show's engines keep from one tick to the next. The module's state owns one and hands
// it to the engines.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "project/borrowed_settings.h"
#include "project/markers.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_changes.h"
#include "show/show_clock.h"
#include "show/show_report.h"
#include "show/show_tick.h"
#include "show/snapshot.h"

// What the engines borrow of the host goes through `settings`, the one keeper, given at construction.
struct ShowState {
  ShowState(SettingsKeeper& keeper, ProjectReading& projectReading)
      : settings(keeper), reading(projectReading) {
    live.setlist = &setlist;
  }
  // The engine points at this setlist, so a copy would play another object's list.
  ShowState(const ShowState&) = delete;
  ShowState& operator=(const ShowState&) = delete;

  SettingsKeeper& settings;
  // The project's markers and regions, as the app's state reads them.
  ProjectReading& reading;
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
  // Called before the live engine starts a song, so that whatever else plays the host's transport (a
  // practise run) gives it back first. One engine owns the transport at a time.
  std::function<void()> beforeLiveTakesTransport;
};

// Appends to the show's notes.
void NoteShowChange(ShowState& show, ShowChangeKind kind, int index = -1, std::string text = std::string());
// The notes made since the last call, which are forgotten.
ShowChanges TakeShowChanges(ShowState& show);
