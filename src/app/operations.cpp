#include "app/operations.h"

#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "app/setlist_undo.h"
#include "platform/clock.h"
#include "platform/product_names.h"
#include "practise/practise_engine.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"
#include "project/project_dirty.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "show/snapshot.h"

namespace {

constexpr const char* kExitAgainNotice = "Click EXIT LIVE MODE again within 3 seconds to end the show.";

// A show takes the transport from a practise run: the run stops and gives back what it borrowed
// before the live engine saves anything, and the show plays at the normal rate.
void EndPractiseForTheShow() {
  if (CurrentMusic().practise) EndPractiseRun(TheApp().practise);
  LeavePractiseRate();
}

// What the live engine did reaches the interface, the snapshot and the views at once.
Outcome AfterLiveStep() {
  Outcome outcome = FollowShowChanges();
  PublishSnapshot(TheApp().show);
  RefreshFromEngine();
  return outcome;
}

void ChangeShowDuration(double seconds) {
  SaveShowDuration(TheApp().show.clock, seconds);
  if (seconds > 0.0) {
    TheInterface().snapshot.clock.durationSeconds = seconds;
    TheInterface().changed.exceedWarning = true;
    if (TheInterface().page == Page::SETLIST_SETUP) TheInterface().changed.repaint = true;
  }
}

// A setlist edit is stored at once, and the setup page shows it.
void SetlistEdited() {
  SaveSetlist(TheApp().show.setlist);
  MarkCurrentProjectDirty();
  if (TheInterface().page == Page::SETLIST_SETUP)
    TheInterface().changed.setupPage = true;
  else
    EnterSetupPage();
}

// The row the edited entry stands in afterwards; nothing when the edit does not apply.
std::optional<int> ApplyRowEdit(Setlist& setlist, RowEdit edit, int row) {
  const int count = static_cast<int>(setlist.items.size());
  switch (edit) {
    case RowEdit::ToggleAutoStart:
      if (!ToggleAutoStart(setlist, row)) return std::nullopt;
      return row;
    case RowEdit::MoveUp:
      if (row <= 0 || !MoveItemUp(setlist, row)) return std::nullopt;
      return row - 1;
    case RowEdit::MoveDown:
      if (row >= count - 1 || !MoveItemDown(setlist, row)) return std::nullopt;
      return row + 1;
    case RowEdit::Remove:
      if (!RemoveItem(setlist, row)) return std::nullopt;
      return std::min(row, static_cast<int>(setlist.items.size()) - 1);
  }
  return std::nullopt;
}

// Where the entry at `index` stands after `edit` of `row`; -1 when it was removed.
int IndexAfterEdit(RowEdit edit, int row, int index) {
  switch (edit) {
    case RowEdit::MoveUp:
      return index == row ? row - 1 : index == row - 1 ? row : index;
    case RowEdit::MoveDown:
      return index == row ? row + 1 : index == row + 1 ? row : index;
    case RowEdit::Remove:
      return index == row ? -1 : index > row ? index - 1 : index;
    case RowEdit::ToggleAutoStart:
      break;
  }
  return index;
}

// The played marks, and the song the clock no longer counts, belong to their entry wherever an edit
// moves it.
void FollowRowEdit(RowEdit edit, int row) {
  PlayedSet moved;
  for (int index : TheInterface().playedSet) {
    const int after = IndexAfterEdit(edit, row, index);
    if (after >= 0) moved.insert(after);
  }
  if (moved != TheInterface().playedSet) {
    TheInterface().playedSet = moved;
    TheInterface().changed.liveList = true;
  }
  int& finished = TheApp().show.live.finishedIndex;
  if (finished >= 0) finished = IndexAfterEdit(edit, row, finished);
}

// The shown sound-check row of `trackIndex` follows a flag the host took.
void ShowTrackFlag(int trackIndex, bool solo, bool on) {
  for (BackingTrackRow& row : TheInterface().trackRows) {
    if (row.trackIndex != trackIndex) continue;
    (solo ? row.soloed : row.muted) = on;
    TheInterface().changed.trackList = true;
  }
}

bool SetTrackFlag(int trackIndex, bool solo, bool on) {
  const bool taken = solo ? SetTrackSolo(trackIndex, on) : SetTrackMute(trackIndex, on);
  if (taken) {
    MarkCurrentProjectDirty();
    ShowTrackFlag(trackIndex, solo, on);
  }
  // Entering the page would set the rate back and take the window off what plays.
  const MusicPlaying music = CurrentMusic();
  if (TheInterface().page != Page::SOUND_CHECK && !music.song && !music.practise) EnterSoundCheckPage();
  return taken;
}

void SetDisplayOption(bool& option, bool on) {
  option = on;
  TheInterface().changed.optionChecks = true;
}

}  // namespace

void ConfigureOperations() {
  SetBeforeLiveTakesTransport(TheApp().show, EndPractiseForTheShow);
  TheInterface().changed.liveList = true;
}

void OpenLiveMode() {
  if (!TheApp().show.setlist.items.empty())
    EnterLivePage();
  else
    EnterSetupPage();
}

void OpenPractiseMode() { EnterPractisePage(); }

void OpenSoundCheck() { EnterSoundCheckPage(); }

void OpenSetup() { EnterSetupPage(); }

void BackToLive() { EnterLivePage(); }

void ExitMode() {
  ResetShow(TheApp().show);
  ClearPlayedSet();
  SetNotice(std::string());
  ResetAutoStart();
  EnterModeSelect();
}

void ExitLiveModeClicked() {
  if (TheApp().show.clock.status == ShowStatus::LIVE &&
      !TheInterface().exitLiveClick.Click(platform::TickMs())) {
    SetNotice(kExitAgainNotice);
    return;
  }
  TheInterface().exitLiveClick = SecondClick{};
  ExitMode();
}

void ExitModeFromPhone() {
  if (TheApp().show.clock.status != ShowStatus::LIVE) ExitMode();
}

void ForgetUnconfirmedExit() {
  if (!TheInterface().exitLiveClick.Expired(platform::TickMs())) return;
  if (TheInterface().notice == kExitAgainNotice) SetNotice(std::string());
}

void SetShowMarkerNames(bool on) { SetDisplayOption(TheInterface().showMarkerNames, on); }

void SetShowTimeSigBpm(bool on) { SetDisplayOption(TheInterface().showTimeSigBpm, on); }

void CloseWindow() { TheInterface().changed.closeWindow = true; }

Outcome StartShowFromTheTop() {
  Setlist& setlist = TheApp().show.setlist;
  if (!setlist.items.empty()) {
    SelectItem(setlist, 0);
    SaveSetlist(setlist);
  }
  StartShow(TheApp().show);
  return AfterLiveStep();
}

void EndTheShow() {
  EndShow(TheApp().show);
  FollowShowChanges();
  PublishSnapshot(TheApp().show);
  // The live page is shown at the normal rate, from any page; after a show, as the finished page.
  EnterLivePage();
  RefreshFromEngine();
}

Outcome PlayNextSong() {
  PlayNext(TheApp().show);
  return AfterLiveStep();
}

void StopSong() {
  StopLive(TheApp().show);
  AfterLiveStep();
}

Outcome PlayCurrentSong() {
  PlayCurrent(TheApp().show);
  return AfterLiveStep();
}

Outcome SelectSong(int index) {
  if (TheApp().show.live.playing) return Refusal{"Cannot select another song during playback.", GIGBOLT_NAME};
  if (!SelectItem(TheApp().show.setlist, index))
    return Refusal{"Could not select this song.", GIGBOLT_NAME, Refusal::Icon::Error};
  SaveSetlist(TheApp().show.setlist);
  if (TheApp().show.clock.status == ShowStatus::LIVE) {
    const bool pause = TheApp().show.setlist.items[static_cast<std::size_t>(index)].isPause;
    const LiveTransport wanted = pause ? LiveTransport::NEXT : LiveTransport::SELECTED;
    if (wanted != TheInterface().liveTransport) {
      TheInterface().liveTransport = wanted;
      TheInterface().changed.liveButtons = true;
    }
  }
  return std::nullopt;
}

void RefreshFromEngine() {
  TheInterface().snapshot = TheApp().show.snapshot;
  if (TheInterface().snapshot.clock.status == ShowStatus::FINISHED && IsLivePage(TheInterface().page))
    TheInterface().page = Page::FINISHED;
  TheInterface().changed.engine = true;
  TheInterface().changed.practiseStatus = true;
}

bool AddSongToSetlist(int regionId) {
  {
    // A song the project lacks would only ever show as missing.
    const ScopedProjectView view;
    if (FindRegionIn(view.Regions(), regionId) == nullptr) return false;
  }
  if (!AddSong(TheApp().show.setlist, regionId)) return false;
  SetlistEdited();
  return true;
}

bool AddPauseToSetlist() {
  if (!AddPause(TheApp().show.setlist)) return false;
  SetlistEdited();
  return true;
}

std::optional<int> EditSetlistRow(RowEdit edit, int row) {
  // A removal can be taken back for a while: the list as it was is kept.
  std::optional<Setlist> before;
  if (edit == RowEdit::Remove) before = TheApp().show.setlist;
  const std::optional<int> placed = ApplyRowEdit(TheApp().show.setlist, edit, row);
  if (!placed) return placed;
  FollowRowEdit(edit, row);
  SetlistEdited();
  if (before) OfferRemovalUndo(*before);
  return placed;
}

bool UndoRemoval() {
  std::optional<Setlist> before = TakeRemovalUndo(platform::TickMs());
  if (!before) return false;
  TheApp().show.setlist = std::move(*before);
  SetlistEdited();
  return true;
}

bool SetShowDurationMinutes(int minutes) {
  if (minutes < 5) return false;
  ChangeShowDuration(minutes * 60.0);
  SaveSetlist(TheApp().show.setlist);
  MarkCurrentProjectDirty();
  TheInterface().changed.setupPage = true;
  TheInterface().changed.repaint = true;
  // The phones hear of the new length with the next state line.
  PublishSnapshot(TheApp().show);
  RefreshFromEngine();
  return true;
}

bool SetAutoStartEnabled(bool on) {
  TheInterface().autoStartEnabled = on;
  TheInterface().autoStartBanner.clear();
  TheInterface().changed.autoStartControls = true;
  TheInterface().changed.repaint = true;
  return true;
}

bool SetAutoStartTime(int hour, int minute) {
  // Compared as unsigned so that a negative hour or minute is out of range too.
  if (static_cast<unsigned>(hour) > 23u || static_cast<unsigned>(minute) > 59u) return false;
  TheInterface().autoStartHour = hour;
  TheInterface().autoStartMinute = minute;
  TheInterface().autoStartBanner.clear();
  TheInterface().changed.autoStartControls = true;
  TheInterface().changed.repaint = true;
  return true;
}

// While a song plays the transport is the show's: no practise run starts, and no practise stop
// reaches the host.
Outcome PractisePlay() {
  if (!Allowed(GuardedAction::PractiseChoice, CurrentMusic())) return std::nullopt;
  const InterfaceState& ui = TheInterface();
  const PractiseRun run{ui.practiseRegionId, ui.practiseStartChoice, ui.practiseStopChoice, ui.practiseRate,
                        ui.preCountBeats};
  Outcome outcome;
  switch (StartPractise(TheApp().practise, run)) {
    case PractiseStart::NoTempo:
      outcome = Refusal{"Could not determine the BPM at the selected start position.", GIGBOLT_STAGE_NAME,
                        Refusal::Icon::Error};
      break;
    case PractiseStart::ClickNotWritten:
      outcome = Refusal{"The count-in click could not be written to the temporary folder.",
                        GIGBOLT_STAGE_NAME, Refusal::Icon::Error};
      break;
    case PractiseStart::Started:
    case PractiseStart::Refused:
      break;
  }
  PublishSnapshot(TheApp().show);
  TheInterface().changed.practiseStatus = true;
  return outcome;
}

void PractiseStop() {
  if (Allowed(GuardedAction::PractiseStop, CurrentMusic())) EndPractiseRun(TheApp().practise);
  PublishSnapshot(TheApp().show);
  TheInterface().changed.practiseStatus = true;
}

void SetLoop(bool on) {
  if (on == TheInterface().loop) return;
  TheInterface().loop = on;
  TheInterface().changed.loopButton = true;
  TheApp().practise.loop = on;
}

bool SetPreCount(int beats) {
  if (beats != 0 && beats != 4 && beats != 8) return false;
  TheInterface().preCountBeats = beats;
  TheInterface().changed.preCountButtons = true;
  return true;
}

bool SelectPractiseSong(int regionId) {
  if (!FindRegion(regionId)) return false;
  TheInterface().practiseRegionId = regionId;
  TheInterface().practiseStartChoice = kStartOfSongChoice;
  TheInterface().practiseStopChoice = kEndOfSongChoice;
  TheInterface().changed.practiseChoices = true;
  return true;
}

bool SetPractiseStart(int choice) {
  if (choice < kStartOfSongChoice) return false;
  TheInterface().practiseStartChoice = choice;
  TheInterface().changed.practiseSelection = true;
  return true;
}

bool SetPractiseStop(int choice) {
  if (choice < kEndOfSongChoice) return false;
  TheInterface().practiseStopChoice = choice;
  TheInterface().changed.practiseSelection = true;
  return true;
}

bool SetPractiseRate(double rate) {
  // Whatever the answer, the chooser shows the rate that holds.
  TheInterface().changed.rate = true;
  if (std::isnan(rate) || !Allowed(GuardedAction::PractiseRate, CurrentMusic())) return false;
  const int best = NearestRateIndex(rate);
  if (std::fabs(rate - kRateChoices[best]) > 0.001) return false;
  TheInterface().practiseRate = kRateChoices[best];
  BorrowRate(TheApp().settings, Borrower::Practise, TheInterface().practiseRate);
  return true;
}

std::vector<BackingTrackRow> TrackRows() { return ListTrackRows(); }

bool MuteTrack(int trackIndex, bool muted) { return SetTrackFlag(trackIndex, false, muted); }

bool SoloTrack(int trackIndex, bool soloed) { return SetTrackFlag(trackIndex, true, soloed); }
