#include "bench/stage_show.h"

#include <string>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "host/host_api.h"
#include "module/entry.h"
#include "module/module_state.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "support/stored_setlist.h"

namespace {

// Picked by marker number modulo 10, so the list and that divisor change together. The dash and
// the quotes make the names hold non-ASCII text and characters JSON must escape.
const char* const kSectionNames[] = {"Intro",    "Verse 1",       "Pre-Chorus", "Chorus", "Verse 2",
                                     "Chorus 2", "Bridge – Solo", "Chorus 3",   "Outro",  "Ende \"Fade\""};
const char* const kTrackNames[] = {"Drums",     "Kick", "Snare",      "Toms",
                                   "Overheads", "Room", "Percussion", "Click"};

void BuildProject(standin::FakeProject& project, const StageSize& size) {
  project.path = "/shows/Sommertour 2025/Bühne.rpp";
  project.tempo.SetBase(120.0, 4, 4);
  // The default sizes give 2000 / 200 = 10 markers a region; a remainder is dropped, and zero
  // regions give 0 instead of a division by zero.
  const int perRegion = size.regions > 0 ? size.markers / size.regions : 0;
  // Times as a project has them: nothing falls on a whole second.
  int markerNumber = 1;
  for (int r = 0; r < size.regions; ++r) {
    const double start = 0.25 + r * (kStageSongSeconds + 10.37);
    project.AddRegion(r + 1, "Song " + std::to_string(r + 1) + " – Nachtfahrt", start,
                      start + kStageSongSeconds);
    for (int m = 0; m < perRegion; ++m)
      project.AddMarker(markerNumber++, kSectionNames[m % 10],
                        start + m * (kStageSongSeconds / perRegion) + 0.017 * m);
  }
  for (int t = 0; t < size.tracks; ++t) {
    const int inFolder = t % 8;
    // Track 0 of each eight opens a folder (1) and track 7 closes it (-1).
    const int depth = inFolder == 0 ? 1 : inFolder == 7 ? -1 : 0;
    project.AddTrack(std::string(kTrackNames[inFolder]) + " " + std::to_string(t / 8 + 1), depth, t % 5 == 0,
                     t % 17 == 0 ? 1 : 0);
  }
  Setlist setlist;
  int region = 1;
  for (int i = 0; i < size.setlistEntries; ++i) {
    // Pauses fall at i = 14, 29 and so on without using up a region: 150 entries hold 10 pauses
    // and regions 1 to 140.
    if (i % 15 == 14)
      setlist.items.push_back(SetlistItem{-1, true, false});
    else
      setlist.items.push_back(SetlistItem{region++, false, i % 3 == 1});
  }
  NormaliseAutoStart(setlist);
  StoreSetlist(project, setlist, 2.5 * 3600.0);
}

}  // namespace

StageShow::StageShow(const StageSize& size, platform::ManualClock* manualClock)
    : clockInstaller_(manualClock), host_(std::make_unique<standin::FakeHost>()) {
  standin::FakeHost& host = *host_;
  host.SetRecording(false);
  BuildProject(host.Project(), size);
  SetRemotePortsForLoads(RemotePorts{0, {0, 0}});
  loaded_ = ReaperPluginEntry(nullptr, host.Record()) == 1;
  if (!loaded_) return;
  host.FireTimer();  // the first tick takes the project in
  SelectPractiseSong(LoadedModule()->app, kStagePractiseRegion);
  host.RunAction("Gigbolt_StartShow");
  host.FireTimer();
}

StageShow::~StageShow() {
  // The host is still alive here: members go after this body, the clock installer last because it
  // is declared first.
  if (loaded_) ReaperPluginEntry(nullptr, nullptr);
  ClearHostApi();
}

bool StageShow::Running() const {
  if (!loaded_) return false;
  const ShowState& show = LoadedModule()->app.show;
  return show.clock.status == ShowStatus::LIVE && show.live.playing && host_->IsPlaying();
}

std::uint16_t StageShow::ServerPort() const { return loaded_ ? StageRemote().Server().Port() : 0; }

std::uint16_t StageShow::PagePort() const { return loaded_ ? StageRemote().Server().PagePort() : 0; }

RemoteControl& StageRemote() { return LoadedModule()->remote; }

int StageShow::MarkerAndRegionCount() const { return static_cast<int>(host_->Project().Markers().size()); }
