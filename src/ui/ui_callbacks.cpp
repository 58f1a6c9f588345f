/*
 * Wires the window's callbacks to the show engine, the practise engine, the track list and the
 * page changes, and holds the setters that change the interface's state. ConfigurePluginUI has to
 * run first, because until then the callbacks it installs are not there to call. Commands flow
 * from the callbacks to the engines, while RefreshFromEngine carries the published snapshot back
 * into g_window. Several setters store their value even with no window open and touch the controls
 * only when one exists.
 */
#include "ui/ui_callbacks.h"

#include <cmath>

#include "host/host_api.h"
#include "platform/product_names.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/project_dirty.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/show_clock.h"
#include "show/snapshot.h"
#include "ui/interface_state.h"
#include "ui/music_guard.h"
#include "ui/page_transitions.h"
#include "ui/practise_texts.h"
#include "ui/window_hooks.h"

namespace {

// A show takes the transport from a practise run: the run stops and gives back what it borrowed
// before the live engine saves anything, and the show plays at the normal rate.
void EndPractiseForTheShow() {
  if (!CurrentMusic().practise) return;
  EndPractiseRun();
  // The stored choice and the host's rate change together, so neither carries a practise speed
  // such as 0.75 into the show.
  g_window.practiseRate = 1.0;
  SetMasterPlayRate(1.0);
}

}  // namespace

void ConfigurePluginUI() {
  g_window.setlist = &g_setlist;
  SetBeforeLiveTakesTransport(EndPractiseForTheShow);
  RefreshLiveList();
  UiCallbacks& c = g_window.callbacks;
  c.OnLiveMode = [] {
    if (g_window.setlist != nullptr && !g_window.setlist->items.empty())
      EnterLivePage();
    else
      EnterSetupPage();
  };
  c.OnPractiseMode = [] { EnterPractisePage(); };
  c.OnExitMode = [] { ResetShow(); };
  c.OnStartShow = [] {
    StartShow();
    // RefreshFromEngine copies g_publishedSnapshot, so the started show must be published first or
    // the window would take over the state from before the start.
    PublishSnapshot();
    RefreshFromEngine();
  };
  c.OnEndShow = [] { EndShow(); };
  c.OnPlayNext = [] { PlayNext(); };
  c.OnStop = [] { StopLive(); };
  c.OnPlaySelected = [] { PlayCurrent(); };
  c.OnSelectSong = [](int index) { OnSelectSong(index); };
  c.OnShowSetup = [] { EnterSetupPage(); };
  c.OnBackToLive = [] { EnterLivePage(); };
  c.OnShowDuration = [](double seconds) {
    SaveShowDuration(seconds);
    // A duration of zero or less still goes to SaveShowDuration, but the snapshot on display keeps
    // its length.
    if (seconds > 0.0) {
      g_window.snapshot.durationSeconds = seconds;
      UpdateExceedWarning();
      if (g_window.page == Page::SETLIST_SETUP) InvalidateWindow(true);
    }
  };
  // While a song plays the transport is the show's: no practise run starts, and no practise stop
  // reaches the host.
  c.OnPractisePlay = [] {
    if (Allowed(GuardedAction::PractiseChoice, CurrentMusic())) StartPractise();
  };
  c.OnPractiseStop = [] {
    if (Allowed(GuardedAction::PractiseStop, CurrentMusic())) EndPractiseRun();
  };
  c.OnLoopChanged = [] { g_practise.loop = g_window.loop; };
  c.OnSoundCheckMode = [] { EnterSoundCheckPage(); };
  c.GetTrackRows = [] { return ListTrackRows(); };
  c.OnTrackMute = [](int trackIndex, bool muted) { return SetTrackMute(trackIndex, muted); };
  c.OnTrackSolo = [](int trackIndex, bool soloed) { return SetTrackSolo(trackIndex, soloed); };
}

void OnSelectSong(int index) {
  if (g_liveEngine.playing) {
    ShowWindowMessage("Cannot select another song during playback.", GIGBOLT_NAME, MessageIcon::Warning);
    return;
  }
  if (!SelectItem(g_setlist, index)) {
    ShowWindowMessage("Could not select this song.", GIGBOLT_NAME, MessageIcon::Error);
    return;
  }
  SaveSetlist(g_setlist);
  if (g_showClock.status == ShowStatus::LIVE) {
    // The subscript relies on SelectItem having accepted the index above.
    const bool pause = g_setlist.items[static_cast<std::size_t>(index)].isPause;
    const LiveTransport wanted = pause ? LiveTransport::NEXT : LiveTransport::SELECTED;
    if (wanted != g_window.liveTransport) {
      g_window.liveTransport = wanted;
      if (IsLivePage(g_window.page)) LayoutAndRepaint();
    }
  }
}

void RefreshFromEngine() {
  g_window.snapshot = g_publishedSnapshot;
  // Only a live page gives way to the finished page; a user on another page stays there. This
  // comes before the window check, so the page advances with the window closed too.
  if (g_window.snapshot.status == ShowStatus::FINISHED && IsLivePage(g_window.page))
    g_window.page = Page::FINISHED;
  if (!WindowExists()) return;
  WindowRefreshFromEngine();
}

// The callback takes seconds, so 45 minutes arrive as 2700.0. Below 5 minutes, or before the
// callback is installed, nothing is changed.
bool SetShowDurationMinutes(int minutes) {
  if (minutes < 5 || !g_window.callbacks.OnShowDuration) return false;
  g_window.callbacks.OnShowDuration(minutes * 60.0);
  SaveSetlist(g_setlist);
  MarkCurrentProjectDirty();
  RefreshSetupPage();
  InvalidateWindow(true);
  return true;
}

bool SetAutoStartEnabled(bool on) {
  if (!AutoStartControlsExist()) return false;
  g_window.autoStartEnabled = on;
  g_window.autoStartBanner.clear();
  SyncAutoStartControls();
  InvalidateWindow(true);
  return true;
}

void SetLoop(bool on) {
  if (on == g_window.loop) return;
  g_window.loop = on;
  SyncLoopButton();
  // The callback reads g_window.loop rather than taking an argument, so the new value must be
  // stored before this call.
  if (g_window.callbacks.OnLoopChanged) g_window.callbacks.OnLoopChanged();
}

bool SelectPractiseSong(int regionId) {
  if (!FindRegion(regionId)) return false;
  g_window.practiseRegionId = regionId;
  // Start and stop go back to the whole song, since a choice made among another song's markers
  // would not fit this one.
  g_window.practiseStartChoice = kStartOfSongChoice;
  g_window.practiseStopChoice = kEndOfSongChoice;
  if (WindowExists()) RefreshPractiseChoices();
  return true;
}

bool SetPractiseStart(int choice) {
  if (choice < kStartOfSongChoice) return false;
  g_window.practiseStartChoice = choice;
  if (!WindowExists()) return true;
  return SelectPractiseStartEntry(choice);
}

bool SetPractiseStop(int choice) {
  if (choice < kEndOfSongChoice) return false;
  g_window.practiseStopChoice = choice;
  if (!WindowExists()) return true;
  return SelectPractiseStopEntry(choice);
}

bool SetPractiseRate(double rate) {
  // NaN needs its own test: it compares false with everything and would slip past the distance
  // check below.
  if (std::isnan(rate) || !Allowed(GuardedAction::PractiseRate, CurrentMusic())) return false;
  const int best = NearestRateIndex(rate);
  // A rate of 0.7504 is within 0.001 of 0.75 and is stored as exactly 0.75; 0.77 is 0.02 away from
  // it and is refused.
  if (std::fabs(rate - kRateChoices[best]) > 0.001) return false;
  g_window.practiseRate = kRateChoices[best];
  SelectRateEntry(best);
  SetMasterPlayRate(g_window.practiseRate);
  return true;
}
