// What each button, list and chooser of the window does (WM_COMMAND), and the setup list's row actions.
#include <windows.h>
// The shell declarations need the Windows header first.
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "platform/clock.h"
#include "platform/product_names.h"
#include "show/show_state.h"
#include "ui/setup_texts.h"
#include "ui/win32/show_bookends.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

// Kept as narrow text and widened only when the link is opened.
constexpr char kDonationAddress[] = GIGBOLT_DONATION_URL;

// A control that does not exist counts as unchecked.
bool IsChecked(HWND box) { return box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The window's steps after an operation (a selection, a scroll, the focus) act on controls drawn from
// the state first. False when `w` went meanwhile: the redraw, or a tick while the message box was up,
// took the window away (a phone closed it); its keeper stays.
bool Redrawn(WindowState& w, const Outcome& outcome = std::nullopt) {
  InterfaceWindow& owner = w.owner;
  const WindowState* const shown = &w;
  owner.RedrawFromState(w.app);
  if (owner.State() != shown) return false;
  owner.ShowOutcome(outcome);
  return owner.State() == shown;
}

void StartShowClicked(WindowState& w) {
  if (Redrawn(w, StartShowFromTheTop(w.app))) ScrollLiveListToCurrent(w);
}

// While a song plays, END SHOW stops the band: the first click only arms the button, which then asks
// for the second.
void EndShowClicked(WindowState& w) {
  SecondClick& confirm = w.app.ui.endShowClick;
  if (w.app.ui.snapshot.playing && !confirm.Click(platform::TickMs())) {
    w.app.ui.changed.liveButtons = true;
    return;
  }
  confirm.Disarm();
  EndTheShow(w.app);
}

void PlayNextClicked(WindowState& w) { Redrawn(w, PlayNextSong(w.app)); }

void PlaySelectedClicked(WindowState& w) { Redrawn(w, PlayCurrentSong(w.app)); }

void LiveListSelectionChanged(WindowState& w) {
  const LRESULT selection = SendMessageW(w.controls.liveSetlistList, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR) return;
  const bool wasPlaying = w.app.ui.snapshot.playing;
  const int playingIndex = w.app.ui.snapshot.currentIndex;
  if (!Redrawn(w, SelectSong(w.app, static_cast<int>(selection)))) return;
  // While a song plays the list goes back to it: the selection was refused.
  w.app.ui.snapshot.currentIndex = wasPlaying ? playingIndex : static_cast<int>(selection);
  ScrollLiveListToCurrent(w);
}

void AddSongClicked(WindowState& w) {
  LRESULT regionId = 0;
  if (!ComboSelectionData(w.controls.regionCombo, regionId)) return;
  if (regionId == kNoRegionChoice || !AddSongToSetlist(w.app, static_cast<int>(regionId)))
    Redrawn(w, Refusal{CurrentAddSongRefusalText(w.app), GIGBOLT_NAME});
}

void AddPauseClicked(WindowState& w) { AddPauseToSetlist(w.app); }

void AutoStartClicked(WindowState& w) {
  const bool on = IsChecked(w.controls.autoStartCheck);
  SetAutoStartEnabled(w.app, on);
  if (Redrawn(w) && on && w.controls.hourCombo != nullptr) SetFocus(w.controls.hourCombo);
}

void DurationChanged(WindowState& w) {
  LRESULT minutes = 0;
  if (!ComboSelectionData(w.controls.durationCombo, minutes) || minutes <= 0) return;
  SetShowDurationMinutes(w.app, static_cast<int>(minutes));
}

// A chooser with nothing selected keeps the time's part as it was.
void StartTimeChanged(WindowState& w) {
  const LRESULT hour = SendMessageW(w.controls.hourCombo, CB_GETCURSEL, 0, 0);
  const LRESULT minute = SendMessageW(w.controls.minuteCombo, CB_GETCURSEL, 0, 0);
  SetAutoStartTime(w.app, hour >= 0 && hour <= 23 ? static_cast<int>(hour) : w.app.ui.autoStartHour,
                   minute >= 0 && minute <= 59 ? static_cast<int>(minute) : w.app.ui.autoStartMinute);
}

void PractiseSongChanged(WindowState& w) {
  LRESULT regionId = 0;
  if (ComboSelectionData(w.controls.practiseSongCombo, regionId) && regionId != -1)
    SelectPractiseSong(w.app, static_cast<int>(regionId));
}

void PractisePlayClicked(WindowState& w) { Redrawn(w, PractisePlay(w.app)); }

void PreCountClicked(WindowState& w, int beats) { SetPreCount(w.app, w.app.ui.preCountBeats == beats ? 0 : beats); }

void LoopClicked(WindowState& w) { SetLoop(w.app, !w.app.ui.loop); }

void RateChanged(WindowState& w) {
  LRESULT index = -1;
  if (ComboSelectionData(w.controls.rateCombo, index) && index >= 0 &&
      index < static_cast<LRESULT>(kRateChoiceCount))
    SetPractiseRate(w.app, kRateChoices[index]);
}

void DonateClicked(WindowState& w) {
  const std::wstring address = Utf8ToWide(kDonationAddress);
  ShellExecuteW(w.controls.window, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// A mute or solo click on track row `row`; the row's flag flips only when the host took the change.
void TrackFlagClicked(WindowState& w, std::size_t row, bool solo) {
  const std::vector<BackingTrackRow>& rows = w.app.ui.trackRows;
  if (row >= rows.size()) return;
  const BackingTrackRow& track = rows[row];
  if (solo)
    SoloTrack(w.app, track.trackIndex, !track.soloed);
  else
    MuteTrack(w.app, track.trackIndex, !track.muted);
}

}  // namespace

namespace {

// Which notifications a control's row acts on.
enum class When { Any, Clicked, SelChanged };

struct CommandRow {
  int id;
  When when;
  void (*action)(WindowState& w);
};

void StartChoiceChanged(WindowState& w) {
  LRESULT choice = 0;
  if (ComboSelectionData(w.controls.practiseStartCombo, choice)) SetPractiseStart(w.app, static_cast<int>(choice));
}

void StopChoiceChanged(WindowState& w) {
  LRESULT choice = 0;
  if (ComboSelectionData(w.controls.practiseStopCombo, choice)) SetPractiseStop(w.app, static_cast<int>(choice));
}

const CommandRow kCommands[] = {
    // Owner-drawn buttons also report a double click; the show and transport buttons take it as the one
    // click it follows, or a quick double click on PLAY NEXT SONG would skip a song before the next tick
    // disables the button.
    {kIdStartShow, When::Clicked, StartShowClicked},
    {kIdEndShow, When::Clicked, EndShowClicked},
    {kIdPlayNext, When::Clicked, PlayNextClicked},
    {kIdStop, When::Clicked, [](WindowState& w) { StopSong(w.app); }},
    {kIdPlaySelected, When::Clicked, PlaySelectedClicked},
    {kIdShowSetup, When::Any, [](WindowState& w) { OpenSetup(w.app); }},
    {kIdLiveSetlist, When::SelChanged, LiveListSelectionChanged},
    {kIdAddSong, When::Clicked, AddSongClicked},
    {kIdAddPause, When::Clicked, AddPauseClicked},
    {kIdUndoRemove, When::Clicked, [](WindowState& w) { UndoRemoval(w.app); }},
    {kIdAutoStartCheck, When::Clicked, AutoStartClicked},
    {kIdDurationCombo, When::SelChanged, DurationChanged},
    {kIdHourCombo, When::SelChanged, StartTimeChanged},
    {kIdMinuteCombo, When::SelChanged, StartTimeChanged},
    {kIdLiveMode, When::Any, [](WindowState& w) { OpenLiveMode(w.app); }},
    {kIdPractiseMode, When::Any, [](WindowState& w) { OpenPractiseMode(w.app); }},
    {kIdAbout, When::Any, [](WindowState& w) { EnterAboutPage(w.app); }},
    {kIdExitPractise, When::Any, [](WindowState& w) { ExitMode(w.app); }},
    {kIdExitLive, When::Any, [](WindowState& w) { ExitLiveModeClicked(w.app); }},
    {kIdOptions, When::Any, [](WindowState& w) { EnterOptionsPage(w.app); }},
    {kIdPractiseSongCombo, When::SelChanged, PractiseSongChanged},
    {kIdPractiseStartCombo, When::SelChanged, StartChoiceChanged},
    {kIdPractiseStopCombo, When::SelChanged, StopChoiceChanged},
    {kIdPractisePlay, When::Clicked, PractisePlayClicked},
    {kIdPractiseStopButton, When::Clicked, [](WindowState& w) { PractiseStop(w.app); }},
    {kIdSoundCheck, When::Clicked, [](WindowState& w) { OpenSoundCheck(w.app); }},
    {kIdPreCount4, When::Clicked, [](WindowState& w) { PreCountClicked(w, 4); }},
    {kIdPreCount8, When::Clicked, [](WindowState& w) { PreCountClicked(w, 8); }},
    {kIdLoop, When::Clicked, LoopClicked},
    {kIdRateCombo, When::SelChanged, RateChanged},
    {kIdAboutBack, When::Any, [](WindowState& w) { EnterModeSelect(w.app); }},
    {kIdExitOptions, When::Any, [](WindowState& w) { EnterModeSelect(w.app); }},
    {kIdSoundCheckExit, When::Any, [](WindowState& w) { EnterModeSelect(w.app); }},
    {kIdDonate, When::Any, DonateClicked},
    {kIdHideInterface, When::Any, [](WindowState& w) { CloseWindow(w.app); }},
    {kIdMarkerNamesCheck, When::Clicked,
     [](WindowState& w) { SetShowMarkerNames(w.app, IsChecked(w.controls.markerNamesCheck)); }},
    {kIdTimeSigBpmCheck, When::Clicked,
     [](WindowState& w) { SetShowTimeSigBpm(w.app, IsChecked(w.controls.timeSigBpmCheck)); }},
};

bool Applies(When when, int code) {
  switch (when) {
    case When::Clicked:
      return code == BN_CLICKED;
    case When::SelChanged:
      return code == LBN_SELCHANGE;  // CBN_SELCHANGE has the same value
    case When::Any:
      break;
  }
  return true;
}

}  // namespace

namespace {

// Remove is returned after the switch, so a new RowAction without a case of its own would also
// delete the row.
RowEdit AsRowEdit(RowAction action) {
  switch (action) {
    case RowAction::ToggleAutoStart:
      return RowEdit::ToggleAutoStart;
    case RowAction::MoveUp:
      return RowEdit::MoveUp;
    case RowAction::MoveDown:
      return RowEdit::MoveDown;
    case RowAction::Remove:
      break;
  }
  return RowEdit::Remove;
}

void RunCommand(WindowState& w, int id, int code, HWND control) {
  // The button without an id is known by its handle.
  if (control != nullptr && control == w.controls.backToLiveButton) {
    BackToLive(w.app);
    return;
  }
  if (RunReadyFixCommand(w, id, code)) return;
  if (id >= kIdTrackMuteFirst && id <= kIdTrackMuteLast) {
    if (code == BN_CLICKED) TrackFlagClicked(w, static_cast<std::size_t>(id - kIdTrackMuteFirst), false);
    return;
  }
  if (id >= kIdTrackSoloFirst && id <= kIdTrackSoloLast) {
    if (code == BN_CLICKED) TrackFlagClicked(w, static_cast<std::size_t>(id - kIdTrackSoloFirst), true);
    return;
  }
  for (const CommandRow& row : kCommands) {
    if (row.id != id) continue;
    if (Applies(row.when, code)) row.action(w);
    return;
  }
}

}  // namespace

void HandleCommand(WindowState& w, int id, int code, HWND control) {
  // A command may take the window (and `w`) away: what comes after it holds on to the keeper and the state.
  InterfaceWindow& owner = w.owner;
  AppState& app = w.app;
  app.ui.actionPerformed = true;
  RunCommand(w, id, code, control);
  owner.RedrawFromState(app);
  if (owner.Exists()) SyncUndoButton(*owner.State());
}

void HandleRowAction(WindowState& w, int row, int action) {
  InterfaceWindow& owner = w.owner;
  AppState& app = w.app;
  app.ui.actionPerformed = true;
  const int count = static_cast<int>(app.show.setlist.items.size());
  if (row >= count || action < 0 || action > static_cast<int>(RowAction::Remove)) return;
  const std::optional<int> placed = EditSetlistRow(w.app, AsRowEdit(static_cast<RowAction>(action)), row);
  owner.RedrawFromState(app);
  if (!owner.Exists()) return;
  WindowState& shown = *owner.State();
  SyncUndoButton(shown);
  HWND list = shown.controls.setupSetlistList;
  if (!placed || list == nullptr) return;
  if (*placed >= 0 && *placed < static_cast<int>(app.show.setlist.items.size()))
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(*placed), 0);
  InvalidateRect(list, nullptr, FALSE);
}
