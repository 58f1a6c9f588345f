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
void EndPractiseForTheShow(AppState& app) {
  if (CurrentMusic(app).practise) EndPractiseRun(app.practise);
  LeavePractiseRate(app);
}

// What the live engine did reaches the interface, the snapshot and the views at once.
Outcome AfterLiveStep(AppState& app) {
  Outcome outcome = FollowShowChanges(app);
  PublishSnapshot(app.show);
  RefreshFromEngine(app);
  return outcome;
}

void ChangeShowDuration(AppState& app, double seconds) {
  SaveShowDuration(app.show.clock, seconds);
  if (seconds > 0.0) {
    app.ui.snapshot.clock.durationSeconds = seconds;
    app.ui.changed.exceedWarning = true;
    if (app.ui.page == Page::SETLIST_SETUP) app.ui.changed.repaint = true;
  }
}

// A setlist edit is stored at once, and the setup page shows it.
void SetlistEdited(AppState& app) {
  SaveSetlist(app.show.setlist);
  MarkCurrentProjectDirty();
  if (app.ui.page == Page::SETLIST_SETUP)
    app.ui.changed.setupPage = true;
  else
    EnterSetupPage(app);
}

// The row the edited entry stands in afterwards; nothing when the edit does not apply.
std::optional<int> ApplyRowEdit(Setlist& setlist, RowEdit edit, int row) {
  const int count = static_cast<int>(setlist.items.size());
  switch (edit) {
    case RowEdit::ToggleAutoStart:
      if (!ToggleAutoStart(setlist, row)) return std::nullopt;
      return row;
    case RowEdit::MoveUp:
      // The first entry has nowhere to go, so row 0 and negative rows are refused before the
      // setlist is touched.
      if (row <= 0 || !MoveItemUp(setlist, row)) return std::nullopt;
      return row - 1;
    case RowEdit::MoveDown:
      if (row >= count - 1 || !MoveItemDown(setlist, row)) return std::nullopt;
      return row + 1;
    case RowEdit::Remove:
      if (!RemoveItem(setlist, row)) return std::nullopt;
      // The size is read again after the removal. Removing row 1 of 5 gives 1, the entry that
      // moved up; removing row 4 of 5 gives min(4, 3) = 3; removing the only entry gives min(0,
      // -1) = -1.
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
void FollowRowEdit(AppState& app, RowEdit edit, int row) {
  PlayedSet moved;
  for (int index : app.ui.playedSet) {
    const int after = IndexAfterEdit(edit, row, index);
    if (after >= 0) moved.insert(after);
  }
  if (moved != app.ui.playedSet) {
    app.ui.playedSet = moved;
    app.ui.changed.liveList = true;
  }
  int& finished = app.show.live.finishedIndex;
  if (finished >= 0) finished = IndexAfterEdit(edit, row, finished);
}

// The shown sound-check row of `trackIndex` follows a flag the host took.
void ShowTrackFlag(AppState& app, int trackIndex, bool solo, bool on) {
  for (BackingTrackRow& row : app.ui.trackRows) {
    if (row.trackIndex != trackIndex) continue;
    (solo ? row.soloed : row.muted) = on;
    app.ui.changed.trackList = true;
  }
}

bool SetTrackFlag(AppState& app, int trackIndex, bool solo, bool on) {
  const bool taken = solo ? SetTrackSolo(trackIndex, on) : SetTrackMute(trackIndex, on);
  if (taken) {
    MarkCurrentProjectDirty();
    ShowTrackFlag(app, trackIndex, solo, on);
  }
  // Entering the page would set the rate back and take the window off what plays.
  const MusicPlaying music = CurrentMusic(app);
  if (app.ui.page != Page::SOUND_CHECK && !music.song && !music.practise) EnterSoundCheckPage(app);
  return taken;
}

void SetDisplayOption(AppState& app, bool& option, bool on) {
  option = on;
  app.ui.changed.optionChecks = true;
}

}  // namespace

void ConfigureOperations(AppState& app) {
  // The live engine's hook is a plain function: it works on the state bound while the module runs.
  SetBeforeLiveTakesTransport(app.show, [&app] { EndPractiseForTheShow(app); });
  app.ui.changed.liveList = true;
}

void OpenLiveMode(AppState& app) {
  if (!app.show.setlist.items.empty())
    EnterLivePage(app);
  else
    EnterSetupPage(app);
}

void OpenPractiseMode(AppState& app) { EnterPractisePage(app); }

void OpenSoundCheck(AppState& app) { EnterSoundCheckPage(app); }

void OpenSetup(AppState& app) { EnterSetupPage(app); }

void BackToLive(AppState& app) { EnterLivePage(app); }

void ExitMode(AppState& app) {
  ResetShow(app.show);
  ClearPlayedSet(app);
  SetNotice(app, std::string());
  ResetAutoStart(app);
  EnterModeSelect(app);
}

void ExitLiveModeClicked(AppState& app) {
  if (app.show.clock.status == ShowStatus::LIVE && !app.ui.exitLiveClick.Click(platform::TickMs())) {
    SetNotice(app, kExitAgainNotice);
    return;
  }
  app.ui.exitLiveClick = SecondClick{};
  ExitMode(app);
}

void ExitModeFromPhone(AppState& app) {
  if (app.show.clock.status != ShowStatus::LIVE) ExitMode(app);
}

void ForgetUnconfirmedExit(AppState& app) {
  if (!app.ui.exitLiveClick.Expired(platform::TickMs())) return;
  if (app.ui.notice == kExitAgainNotice) SetNotice(app, std::string());
}

void SetShowMarkerNames(AppState& app, bool on) { SetDisplayOption(app, app.ui.showMarkerNames, on); }

void SetShowTimeSigBpm(AppState& app, bool on) { SetDisplayOption(app, app.ui.showTimeSigBpm, on); }

void CloseWindow(AppState& app) { app.ui.changed.closeWindow = true; }

Outcome StartShowFromTheTop(AppState& app) {
  Setlist& setlist = app.show.setlist;
  if (!setlist.items.empty()) {
    SelectItem(setlist, 0, app.project.reading);
    SaveSetlist(setlist);
  }
  StartShow(app.show);
  return AfterLiveStep(app);
}

void EndTheShow(AppState& app) {
  EndShow(app.show);
  FollowShowChanges(app);
  PublishSnapshot(app.show);
  // The live page is shown at the normal rate, from any page; after a show, as the finished page.
  EnterLivePage(app);
  RefreshFromEngine(app);
}

Outcome PlayNextSong(AppState& app) {
  PlayNext(app.show);
  return AfterLiveStep(app);
}

void StopSong(AppState& app) {
  StopLive(app.show);
  AfterLiveStep(app);
}

Outcome PlayCurrentSong(AppState& app) {
  PlayCurrent(app.show);
  return AfterLiveStep(app);
}

Outcome SelectSong(AppState& app, int index) {
  if (app.show.live.playing) return Refusal{"Cannot select another song during playback.", GIGBOLT_NAME};
  if (!SelectItem(app.show.setlist, index, app.project.reading))
    return Refusal{"Could not select this song.", GIGBOLT_NAME, Refusal::Icon::Error};
  SaveSetlist(app.show.setlist);
  if (app.show.clock.status == ShowStatus::LIVE) {
    const bool pause = app.show.setlist.items[static_cast<std::size_t>(index)].isPause;
    const LiveTransport wanted = pause ? LiveTransport::NEXT : LiveTransport::SELECTED;
    if (wanted != app.ui.liveTransport) {
      app.ui.liveTransport = wanted;
      app.ui.changed.liveButtons = true;
    }
  }
  return std::nullopt;
}

void RefreshFromEngine(AppState& app) {
  app.ui.snapshot = app.show.snapshot;
  if (app.ui.snapshot.clock.status == ShowStatus::FINISHED && IsLivePage(app.ui.page))
    app.ui.page = Page::FINISHED;
  app.ui.changed.engine = true;
  app.ui.changed.practiseStatus = true;
}

bool AddSongToSetlist(AppState& app, int regionId) {
  {
    // A song the project lacks would only ever show as missing.
    const ScopedProjectView view(app.project.reading);
    if (view.Find(regionId) == nullptr) return false;
  }
  if (!AddSong(app.show.setlist, regionId)) return false;
  SetlistEdited(app);
  return true;
}

bool AddPauseToSetlist(AppState& app) {
  if (!AddPause(app.show.setlist)) return false;
  SetlistEdited(app);
  return true;
}

std::optional<int> EditSetlistRow(AppState& app, RowEdit edit, int row) {
  // A removal can be taken back for a while: the list as it was is kept.
  std::optional<Setlist> before;
  if (edit == RowEdit::Remove) before = app.show.setlist;
  const std::optional<int> placed = ApplyRowEdit(app.show.setlist, edit, row);
  if (!placed) return placed;
  FollowRowEdit(app, edit, row);
  SetlistEdited(app);
  if (before) OfferRemovalUndo(app, *before);
  return placed;
}

bool UndoRemoval(AppState& app) {
  std::optional<Setlist> before = TakeRemovalUndo(app, platform::TickMs());
  if (!before) return false;
  app.show.setlist = std::move(*before);
  SetlistEdited(app);
  return true;
}

bool SetShowDurationMinutes(AppState& app, int minutes) {
  if (minutes < 5) return false;
  ChangeShowDuration(app, minutes * 60.0);
  SaveSetlist(app.show.setlist);
  MarkCurrentProjectDirty();
  app.ui.changed.setupPage = true;
  app.ui.changed.repaint = true;
  // The phones hear of the new length with the next state line.
  PublishSnapshot(app.show);
  RefreshFromEngine(app);
  return true;
}

bool SetAutoStartEnabled(AppState& app, bool on) {
  app.ui.autoStartEnabled = on;
  app.ui.autoStartBanner.clear();
  app.ui.changed.autoStartControls = true;
  app.ui.changed.repaint = true;
  return true;
}

bool SetAutoStartTime(AppState& app, int hour, int minute) {
  // Compared as unsigned so that a negative hour or minute is out of range too.
  if (static_cast<unsigned>(hour) > 23u || static_cast<unsigned>(minute) > 59u) return false;
  app.ui.autoStartHour = hour;
  app.ui.autoStartMinute = minute;
  app.ui.autoStartBanner.clear();
  app.ui.changed.autoStartControls = true;
  app.ui.changed.repaint = true;
  return true;
}

// While a song plays the transport is the show's: no practise run starts, and no practise stop
// reaches the host.
Outcome PractisePlay(AppState& app) {
  if (!Allowed(GuardedAction::PractiseChoice, CurrentMusic(app))) return std::nullopt;
  const InterfaceState& ui = app.ui;
  const PractiseRun run{ui.practiseRegionId, ui.practiseStartChoice, ui.practiseStopChoice, ui.practiseRate,
                        ui.preCountBeats};
  Outcome outcome;
  switch (StartPractise(app.practise, run)) {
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
  PublishSnapshot(app.show);
  app.ui.changed.practiseStatus = true;
  return outcome;
}

void PractiseStop(AppState& app) {
  if (Allowed(GuardedAction::PractiseStop, CurrentMusic(app))) EndPractiseRun(app.practise);
  PublishSnapshot(app.show);
  app.ui.changed.practiseStatus = true;
}

void SetLoop(AppState& app, bool on) {
  if (on == app.ui.loop) return;
  app.ui.loop = on;
  app.ui.changed.loopButton = true;
  app.practise.loop = on;
}

bool SetPreCount(AppState& app, int beats) {
  if (beats != 0 && beats != 4 && beats != 8) return false;
  app.ui.preCountBeats = beats;
  app.ui.changed.preCountButtons = true;
  return true;
}

bool SelectPractiseSong(AppState& app, int regionId) {
  if (!FindRegion(app.project.reading, regionId)) return false;
  app.ui.practiseRegionId = regionId;
  app.ui.practiseStartChoice = kStartOfSongChoice;
  app.ui.practiseStopChoice = kEndOfSongChoice;
  app.ui.changed.practiseChoices = true;
  return true;
}

bool SetPractiseStart(AppState& app, int choice) {
  if (choice < kStartOfSongChoice) return false;
  app.ui.practiseStartChoice = choice;
  app.ui.changed.practiseSelection = true;
  return true;
}

bool SetPractiseStop(AppState& app, int choice) {
  if (choice < kEndOfSongChoice) return false;
  app.ui.practiseStopChoice = choice;
  app.ui.changed.practiseSelection = true;
  return true;
}

bool SetPractiseRate(AppState& app, double rate) {
  // Whatever the answer, the chooser shows the rate that holds.
  app.ui.changed.rate = true;
  if (std::isnan(rate) || !Allowed(GuardedAction::PractiseRate, CurrentMusic(app))) return false;
  const int best = NearestRateIndex(rate);
  if (std::fabs(rate - kRateChoices[best]) > 0.001) return false;
  app.ui.practiseRate = kRateChoices[best];
  BorrowRate(app.settings, Borrower::Practise, app.ui.practiseRate);
  return true;
}

// Asks for a new list instead of returning the interface's `trackRows`, which stay as they are.
std::vector<BackingTrackRow> TrackRows() { return ListTrackRows(); }

bool MuteTrack(AppState& app, int trackIndex, bool muted) {
  return SetTrackFlag(app, trackIndex, false, muted);
}

bool SoloTrack(AppState& app, int trackIndex, bool soloed) {
  return SetTrackFlag(app, trackIndex, true, soloed);
}
