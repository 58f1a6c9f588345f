#include "app/operations.h"

#include <cmath>

#include "app/interface_state.h"
#include "platform/product_names.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/project_dirty.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/snapshot.h"
#include "ui/page_transitions.h"
#include "ui/practise_texts.h"
#include "ui/window_hooks.h"

namespace {

// A show takes the transport from a practise run: the run stops and gives back what it borrowed
// before the live engine saves anything, and the show plays at the normal rate.
void EndPractiseForTheShow() {
  if (!CurrentMusic().practise) return;
  EndPractiseRun();
  TheInterface().practiseRate = 1.0;
  SetMasterPlayRate(1.0);
}

void ChangeShowDuration(double seconds) {
  SaveShowDuration(seconds);
  if (seconds > 0.0) {
    TheInterface().snapshot.clock.durationSeconds = seconds;
    UpdateExceedWarning();
    if (TheInterface().page == Page::SETLIST_SETUP) InvalidateWindow(true);
  }
}

}  // namespace

void ConfigureOperations() {
  TheInterface().setlist = &TheShow().setlist;
  SetBeforeLiveTakesTransport(EndPractiseForTheShow);
  RefreshLiveList();
}

void OpenLiveMode() {
  if (!TheShow().setlist.items.empty())
    EnterLivePage();
  else
    EnterSetupPage();
}

void OpenPractiseMode() { EnterPractisePage(); }

void OpenSoundCheck() { EnterSoundCheckPage(); }

void OpenSetup() { EnterSetupPage(); }

void BackToLive() { EnterLivePage(); }

void ExitMode() {
  ResetShow();
  ClearPlayedSet();
  ResetAutoStart();
  EnterModeSelect();
}

void StartShowFromTheTop() {
  Setlist& setlist = TheShow().setlist;
  if (!setlist.items.empty()) {
    SelectItem(setlist, 0);
    SaveSetlist(setlist);
  }
  StartShow();
  FollowShowChanges();
  PublishSnapshot();
  RefreshFromEngine();
}

void EndTheShow() { EndShow(); }

void PlayNextSong() {
  PlayNext();
  FollowShowChanges();
}

void StopSong() {
  StopLive();
  FollowShowChanges();
}

void PlayCurrentSong() {
  PlayCurrent();
  FollowShowChanges();
}

void SelectSong(int index) {
  if (TheShow().live.playing) {
    ShowWindowMessage("Cannot select another song during playback.", GIGBOLT_NAME, MessageIcon::Warning);
    return;
  }
  if (!SelectItem(TheShow().setlist, index)) {
    ShowWindowMessage("Could not select this song.", GIGBOLT_NAME, MessageIcon::Error);
    return;
  }
  SaveSetlist(TheShow().setlist);
  if (TheShow().clock.status == ShowStatus::LIVE) {
    const bool pause = TheShow().setlist.items[static_cast<std::size_t>(index)].isPause;
    const LiveTransport wanted = pause ? LiveTransport::NEXT : LiveTransport::SELECTED;
    if (wanted != TheInterface().liveTransport) {
      TheInterface().liveTransport = wanted;
      if (IsLivePage(TheInterface().page)) LayoutAndRepaint();
    }
  }
}

void RefreshFromEngine() {
  TheInterface().snapshot = TheShow().snapshot;
  if (TheInterface().snapshot.clock.status == ShowStatus::FINISHED && IsLivePage(TheInterface().page))
    TheInterface().page = Page::FINISHED;
  if (!WindowExists()) return;
  WindowRefreshFromEngine();
}

bool SetShowDurationMinutes(int minutes) {
  if (minutes < 5) return false;
  ChangeShowDuration(minutes * 60.0);
  SaveSetlist(TheShow().setlist);
  MarkCurrentProjectDirty();
  RefreshSetupPage();
  InvalidateWindow(true);
  return true;
}

bool SetAutoStartEnabled(bool on) {
  TheInterface().autoStartEnabled = on;
  TheInterface().autoStartBanner.clear();
  SyncAutoStartControls();
  InvalidateWindow(true);
  return true;
}

bool SetAutoStartTime(int hour, int minute) {
  // Compared as unsigned so that a negative hour or minute is out of range too.
  if (static_cast<unsigned>(hour) > 23u || static_cast<unsigned>(minute) > 59u) return false;
  TheInterface().autoStartHour = hour;
  TheInterface().autoStartMinute = minute;
  TheInterface().autoStartBanner.clear();
  SyncAutoStartControls();
  InvalidateWindow(true);
  return true;
}

// While a song plays the transport is the show's: no practise run starts, and no practise stop
// reaches the host.
void PractisePlay() {
  if (!Allowed(GuardedAction::PractiseChoice, CurrentMusic())) return;
  const InterfaceState& ui = TheInterface();
  const PractiseRun run{ui.practiseRegionId, ui.practiseStartChoice, ui.practiseStopChoice, ui.practiseRate,
                        ui.preCountBeats};
  switch (StartPractise(run)) {
    case PractiseStart::NoTempo:
      ShowWindowMessage("Could not determine the BPM at the selected start position.", GIGBOLT_STAGE_NAME,
                        MessageIcon::Error);
      break;
    case PractiseStart::ClickNotWritten:
      ShowWindowMessage("The count-in click could not be written to the temporary folder.",
                        GIGBOLT_STAGE_NAME, MessageIcon::Error);
      break;
    case PractiseStart::Started:
    case PractiseStart::Refused:
      break;
  }
}

void PractiseStop() {
  if (Allowed(GuardedAction::PractiseStop, CurrentMusic())) EndPractiseRun();
}

void SetLoop(bool on) {
  if (on == TheInterface().loop) return;
  TheInterface().loop = on;
  SyncLoopButton();
  ThePractise().loop = on;
}

bool SelectPractiseSong(int regionId) {
  if (!FindRegion(regionId)) return false;
  TheInterface().practiseRegionId = regionId;
  TheInterface().practiseStartChoice = kStartOfSongChoice;
  TheInterface().practiseStopChoice = kEndOfSongChoice;
  if (WindowExists()) RefreshPractiseChoices();
  return true;
}

bool SetPractiseStart(int choice) {
  if (choice < kStartOfSongChoice) return false;
  TheInterface().practiseStartChoice = choice;
  if (!WindowExists()) return true;
  return SelectPractiseStartEntry(choice);
}

bool SetPractiseStop(int choice) {
  if (choice < kEndOfSongChoice) return false;
  TheInterface().practiseStopChoice = choice;
  if (!WindowExists()) return true;
  return SelectPractiseStopEntry(choice);
}

bool SetPractiseRate(double rate) {
  if (std::isnan(rate) || !Allowed(GuardedAction::PractiseRate, CurrentMusic())) return false;
  const int best = NearestRateIndex(rate);
  if (std::fabs(rate - kRateChoices[best]) > 0.001) return false;
  TheInterface().practiseRate = kRateChoices[best];
  SelectRateEntry(best);
  SetMasterPlayRate(TheInterface().practiseRate);
  return true;
}

std::vector<BackingTrackRow> TrackRows() { return ListTrackRows(); }

bool MuteTrack(int trackIndex, bool muted) { return SetTrackMute(trackIndex, muted); }

bool SoloTrack(int trackIndex, bool soloed) { return SetTrackSolo(trackIndex, soloed); }
