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
#include "ui/window_hooks.h"

namespace {

constexpr char kDonationAddress[] = GIGBOLT_DONATION_URL;

bool IsChecked(HWND box) { return box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The window's steps after an operation (a selection, a scroll, the focus) act on controls drawn from
// the state first.
void Redrawn(const Outcome& outcome = std::nullopt) {
  RedrawFromState();
  ShowOutcome(outcome);
}

void StartShowClicked() {
  Redrawn(StartShowFromTheTop());
  ScrollLiveListToCurrent();
}

// While a song plays, END SHOW stops the band: the first click only arms the button, which then asks
// for the second.
void EndShowClicked() {
  SecondClick& confirm = TheInterface().endShowClick;
  if (TheInterface().snapshot.playing && !confirm.Click(platform::TickMs())) {
    TheInterface().changed.liveButtons = true;
    return;
  }
  confirm.Disarm();
  EndTheShow();
}

void PlayNextClicked() { Redrawn(PlayNextSong()); }

void PlaySelectedClicked() { Redrawn(PlayCurrentSong()); }

void LiveListSelectionChanged() {
  const LRESULT selection = SendMessageW(g_controls.liveSetlistList, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR) return;
  const bool wasPlaying = TheInterface().snapshot.playing;
  const int playingIndex = TheInterface().snapshot.currentIndex;
  Redrawn(SelectSong(static_cast<int>(selection)));
  // While a song plays the list goes back to it: the selection was refused.
  TheInterface().snapshot.currentIndex = wasPlaying ? playingIndex : static_cast<int>(selection);
  ScrollLiveListToCurrent();
}

void AddSongClicked() {
  LRESULT regionId = 0;
  if (!ComboSelectionData(g_controls.regionCombo, regionId)) return;
  if (regionId == kNoRegionChoice || !AddSongToSetlist(static_cast<int>(regionId)))
    Redrawn(Refusal{CurrentAddSongRefusalText(), GIGBOLT_NAME});
}

void AddPauseClicked() { AddPauseToSetlist(); }

void AutoStartClicked() {
  const bool on = IsChecked(g_controls.autoStartCheck);
  SetAutoStartEnabled(on);
  Redrawn();
  if (on && g_controls.hourCombo != nullptr) SetFocus(g_controls.hourCombo);
}

void DurationChanged() {
  LRESULT minutes = 0;
  if (!ComboSelectionData(g_controls.durationCombo, minutes) || minutes <= 0) return;
  SetShowDurationMinutes(static_cast<int>(minutes));
}

// A chooser with nothing selected keeps the time's part as it was.
void StartTimeChanged() {
  const LRESULT hour = SendMessageW(g_controls.hourCombo, CB_GETCURSEL, 0, 0);
  const LRESULT minute = SendMessageW(g_controls.minuteCombo, CB_GETCURSEL, 0, 0);
  SetAutoStartTime(hour >= 0 && hour <= 23 ? static_cast<int>(hour) : TheInterface().autoStartHour,
                   minute >= 0 && minute <= 59 ? static_cast<int>(minute) : TheInterface().autoStartMinute);
}

void PractiseSongChanged() {
  LRESULT regionId = 0;
  if (ComboSelectionData(g_controls.practiseSongCombo, regionId) && regionId != -1)
    SelectPractiseSong(static_cast<int>(regionId));
}

void PractisePlayClicked() { Redrawn(PractisePlay()); }

void PreCountClicked(int beats) { SetPreCount(TheInterface().preCountBeats == beats ? 0 : beats); }

void LoopClicked() { SetLoop(!TheInterface().loop); }

void RateChanged() {
  LRESULT index = -1;
  if (ComboSelectionData(g_controls.rateCombo, index) && index >= 0 &&
      index < static_cast<LRESULT>(kRateChoiceCount))
    SetPractiseRate(kRateChoices[index]);
}

void DonateClicked() {
  const std::wstring address = Utf8ToWide(kDonationAddress);
  ShellExecuteW(g_controls.window, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// A mute or solo click on track row `row`; the row's flag flips only when the host took the change.
void TrackFlagClicked(std::size_t row, bool solo) {
  const std::vector<BackingTrackRow>& rows = TheInterface().trackRows;
  if (row >= rows.size()) return;
  const BackingTrackRow& track = rows[row];
  if (solo)
    SoloTrack(track.trackIndex, !track.soloed);
  else
    MuteTrack(track.trackIndex, !track.muted);
}

}  // namespace

namespace {

// Which notifications a control's row acts on.
enum class When { Any, Clicked, SelChanged };

struct CommandRow {
  int id;
  When when;
  void (*action)();
};

void StartChoiceChanged() {
  LRESULT choice = 0;
  if (ComboSelectionData(g_controls.practiseStartCombo, choice)) SetPractiseStart(static_cast<int>(choice));
}

void StopChoiceChanged() {
  LRESULT choice = 0;
  if (ComboSelectionData(g_controls.practiseStopCombo, choice)) SetPractiseStop(static_cast<int>(choice));
}

const CommandRow kCommands[] = {
    // Owner-drawn buttons also report a double click; the show and transport buttons take it as the one
    // click it follows, or a quick double click on PLAY NEXT SONG would skip a song before the next tick
    // disables the button.
    {kIdStartShow, When::Clicked, StartShowClicked},
    {kIdEndShow, When::Clicked, EndShowClicked},
    {kIdPlayNext, When::Clicked, PlayNextClicked},
    {kIdStop, When::Clicked, StopSong},
    {kIdPlaySelected, When::Clicked, PlaySelectedClicked},
    {kIdShowSetup, When::Any, OpenSetup},
    {kIdLiveSetlist, When::SelChanged, LiveListSelectionChanged},
    {kIdAddSong, When::Clicked, AddSongClicked},
    {kIdAddPause, When::Clicked, AddPauseClicked},
    {kIdUndoRemove, When::Clicked, [] { UndoRemoval(); }},
    {kIdAutoStartCheck, When::Clicked, AutoStartClicked},
    {kIdDurationCombo, When::SelChanged, DurationChanged},
    {kIdHourCombo, When::SelChanged, StartTimeChanged},
    {kIdMinuteCombo, When::SelChanged, StartTimeChanged},
    {kIdLiveMode, When::Any, OpenLiveMode},
    {kIdPractiseMode, When::Any, OpenPractiseMode},
    {kIdAbout, When::Any, EnterAboutPage},
    {kIdExitPractise, When::Any, ExitMode},
    {kIdExitLive, When::Any, ExitLiveModeClicked},
    {kIdOptions, When::Any, EnterOptionsPage},
    {kIdPractiseSongCombo, When::SelChanged, PractiseSongChanged},
    {kIdPractiseStartCombo, When::SelChanged, StartChoiceChanged},
    {kIdPractiseStopCombo, When::SelChanged, StopChoiceChanged},
    {kIdPractisePlay, When::Clicked, PractisePlayClicked},
    {kIdPractiseStopButton, When::Clicked, PractiseStop},
    {kIdSoundCheck, When::Clicked, OpenSoundCheck},
    {kIdPreCount4, When::Clicked, [] { PreCountClicked(4); }},
    {kIdPreCount8, When::Clicked, [] { PreCountClicked(8); }},
    {kIdLoop, When::Clicked, LoopClicked},
    {kIdRateCombo, When::SelChanged, RateChanged},
    {kIdAboutBack, When::Any, EnterModeSelect},
    {kIdExitOptions, When::Any, EnterModeSelect},
    {kIdSoundCheckExit, When::Any, EnterModeSelect},
    {kIdDonate, When::Any, DonateClicked},
    {kIdHideInterface, When::Any, CloseWindow},
    {kIdMarkerNamesCheck, When::Clicked, [] { SetShowMarkerNames(IsChecked(g_controls.markerNamesCheck)); }},
    {kIdTimeSigBpmCheck, When::Clicked, [] { SetShowTimeSigBpm(IsChecked(g_controls.timeSigBpmCheck)); }},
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

void RunCommand(int id, int code, HWND control) {
  // The button without an id is known by its handle.
  if (control != nullptr && control == g_controls.backToLiveButton) {
    BackToLive();
    return;
  }
  if (RunReadyFixCommand(id, code)) return;
  if (id >= kIdTrackMuteFirst && id <= kIdTrackMuteLast) {
    if (code == BN_CLICKED) TrackFlagClicked(static_cast<std::size_t>(id - kIdTrackMuteFirst), false);
    return;
  }
  if (id >= kIdTrackSoloFirst && id <= kIdTrackSoloLast) {
    if (code == BN_CLICKED) TrackFlagClicked(static_cast<std::size_t>(id - kIdTrackSoloFirst), true);
    return;
  }
  for (const CommandRow& row : kCommands) {
    if (row.id != id) continue;
    if (Applies(row.when, code)) row.action();
    return;
  }
}

}  // namespace

void HandleCommand(int id, int code, HWND control) {
  TheInterface().actionPerformed = true;
  RunCommand(id, code, control);
  RedrawFromState();
  SyncUndoButton();
}

void HandleRowAction(int row, int action) {
  TheInterface().actionPerformed = true;
  const int count = static_cast<int>(TheApp().show.setlist.items.size());
  if (row >= count || action < 0 || action > static_cast<int>(RowAction::Remove)) return;
  const std::optional<int> placed = EditSetlistRow(AsRowEdit(static_cast<RowAction>(action)), row);
  RedrawFromState();
  SyncUndoButton();
  HWND list = g_controls.setupSetlistList;
  if (!placed || list == nullptr) return;
  if (*placed >= 0 && *placed < static_cast<int>(TheApp().show.setlist.items.size()))
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(*placed), 0);
  InvalidateRect(list, nullptr, FALSE);
}
