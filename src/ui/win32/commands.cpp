// What each button, list and chooser of the window does (WM_COMMAND), and the setup list's row actions.
#include <windows.h>
// The shell declarations need the Windows header first.
#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/interface_state.h"
#include "app/operations.h"
#include "host/host_api.h"
#include "platform/product_names.h"
#include "project/project_dirty.h"
#include "project/transport.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "ui/page_transitions.h"
#include "ui/setup_texts.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

constexpr char kDonationAddress[] = GIGBOLT_DONATION_URL;

void SaveEdit() {
  SaveSetlist(*TheInterface().setlist);
  MarkCurrentProjectDirty();
}

bool IsChecked(HWND box) { return box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void StartShowClicked() {
  StartShowFromTheTop();
  ScrollLiveListToCurrent();
}

void LiveListSelectionChanged() {
  const LRESULT selection = SendMessageW(g_controls.liveSetlistList, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR) return;
  const bool wasPlaying = TheInterface().snapshot.playing;
  const int playingIndex = TheInterface().snapshot.currentIndex;
  SelectSong(static_cast<int>(selection));
  // While a song plays the list goes back to it: the selection was refused.
  TheInterface().snapshot.currentIndex = wasPlaying ? playingIndex : static_cast<int>(selection);
  ScrollLiveListToCurrent();
}

void AddSongClicked() {
  LRESULT regionId = 0;
  if (TheInterface().setlist == nullptr || !ComboSelectionData(g_controls.regionCombo, regionId)) return;
  if (regionId == kNoRegionChoice || !AddSong(*TheInterface().setlist, static_cast<int>(regionId))) {
    ShowWindowMessage(CurrentAddSongRefusalText().c_str(), GIGBOLT_NAME, MessageIcon::Warning);
    return;
  }
  SaveEdit();
  RefreshSetupPage();
  if (SendMessageW(g_controls.regionCombo, CB_GETCOUNT, 0, 0) > 0)
    SendMessageW(g_controls.regionCombo, CB_SETCURSEL, 0, 0);
}

void AddPauseClicked() {
  if (TheInterface().setlist == nullptr || !AddPause(*TheInterface().setlist)) return;
  SaveEdit();
  RefreshSetupPage();
}

void AutoStartClicked() {
  const WindowControls& c = g_controls;
  const bool on = IsChecked(c.autoStartCheck);
  TheInterface().autoStartEnabled = on;
  if (c.hourCombo != nullptr) EnableWindow(c.hourCombo, on ? TRUE : FALSE);
  if (c.minuteCombo != nullptr) EnableWindow(c.minuteCombo, on ? TRUE : FALSE);
  if (on && c.hourCombo != nullptr) SetFocus(c.hourCombo);
  TheInterface().autoStartBanner.clear();
  InvalidateWindow(false);
}

void DurationChanged() {
  LRESULT minutes = 0;
  if (!ComboSelectionData(g_controls.durationCombo, minutes) || minutes <= 0) return;
  SetShowDurationMinutes(static_cast<int>(minutes));
}

void StartTimeChanged() {
  const LRESULT hour = SendMessageW(g_controls.hourCombo, CB_GETCURSEL, 0, 0);
  const LRESULT minute = SendMessageW(g_controls.minuteCombo, CB_GETCURSEL, 0, 0);
  if (hour >= 0 && hour <= 23) TheInterface().autoStartHour = static_cast<int>(hour);
  if (minute >= 0 && minute <= 59) TheInterface().autoStartMinute = static_cast<int>(minute);
  TheInterface().autoStartBanner.clear();
  InvalidateWindow(false);
}

void PractiseSongChanged() {
  LRESULT regionId = 0;
  if (!ComboSelectionData(g_controls.practiseSongCombo, regionId)) return;
  if (regionId != -1) TheInterface().practiseRegionId = static_cast<int>(regionId);
  RefreshPractiseChoices();
}

void PreCountClicked(int beats) {
  TheInterface().preCountBeats = TheInterface().preCountBeats == beats ? 0 : beats;
  SyncPreCountButtons();
}

void LoopClicked() { SetLoop(!TheInterface().loop); }

void RateChanged() {
  LRESULT index = -1;
  if (ComboSelectionData(g_controls.rateCombo, index) && index >= 0 &&
      index < static_cast<LRESULT>(kRateChoiceCount))
    TheInterface().practiseRate = kRateChoices[index];
  SetMasterPlayRate(TheInterface().practiseRate);
}

void OptionClicked(HWND box, bool& option) {
  option = IsChecked(box);
  if (TheInterface().page == Page::OPTIONS) {
    InvalidateRect(box, nullptr, TRUE);
    InvalidateWindow(true);
  } else if (IsLivePage(TheInterface().page)) {
    UpdateLiveTexts();
    InvalidateWindow(true);
  }
}

void DonateClicked() {
  const std::wstring address = Utf8ToWide(kDonationAddress);
  ShellExecuteW(g_controls.window, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// A mute or solo click on track row `row`; the row's flag flips only when the host took the change.
void TrackFlagClicked(std::size_t row, bool solo) {
  std::vector<BackingTrackRow>& rows = TheInterface().trackRows;
  if (row >= rows.size()) return;
  BackingTrackRow& track = rows[row];
  bool& flag = solo ? track.soloed : track.muted;
  if (!(solo ? SoloTrack : MuteTrack)(track.trackIndex, !flag)) return;
  MarkCurrentProjectDirty();
  flag = !flag;
  if (g_controls.tracksList != nullptr) {
    InvalidateRect(g_controls.tracksList, nullptr, FALSE);
    UpdateWindow(g_controls.tracksList);
  }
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
  if (ComboSelectionData(g_controls.practiseStartCombo, choice))
    TheInterface().practiseStartChoice = static_cast<int>(choice);
}

void StopChoiceChanged() {
  LRESULT choice = 0;
  if (ComboSelectionData(g_controls.practiseStopCombo, choice))
    TheInterface().practiseStopChoice = static_cast<int>(choice);
}

const CommandRow kCommands[] = {
    // Owner-drawn buttons also report a double click; the show and transport buttons take it as the one
    // click it follows, or a quick double click on PLAY NEXT SONG would skip a song before the next tick
    // disables the button.
    {kIdStartShow, When::Clicked, StartShowClicked},
    {kIdEndShow, When::Clicked, EndTheShow},
    {kIdPlayNext, When::Clicked, PlayNextSong},
    {kIdStop, When::Clicked, StopSong},
    {kIdPlaySelected, When::Clicked, PlayCurrentSong},
    {kIdShowSetup, When::Any, OpenSetup},
    {kIdLiveSetlist, When::SelChanged, LiveListSelectionChanged},
    {kIdAddSong, When::Clicked, AddSongClicked},
    {kIdAddPause, When::Clicked, AddPauseClicked},
    {kIdAutoStartCheck, When::Clicked, AutoStartClicked},
    {kIdDurationCombo, When::SelChanged, DurationChanged},
    {kIdHourCombo, When::SelChanged, StartTimeChanged},
    {kIdMinuteCombo, When::SelChanged, StartTimeChanged},
    {kIdLiveMode, When::Any, OpenLiveMode},
    {kIdPractiseMode, When::Any, OpenPractiseMode},
    {kIdAbout, When::Any, EnterAboutPage},
    {kIdExitPractise, When::Any, ExitMode},
    {kIdExitLive, When::Any, ExitMode},
    {kIdOptions, When::Any, EnterOptionsPage},
    {kIdPractiseSongCombo, When::SelChanged, PractiseSongChanged},
    {kIdPractiseStartCombo, When::SelChanged, StartChoiceChanged},
    {kIdPractiseStopCombo, When::SelChanged, StopChoiceChanged},
    {kIdPractisePlay, When::Clicked, PractisePlay},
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
    {kIdHideInterface, When::Any, DestroyInterface},
    {kIdMarkerNamesCheck, When::Clicked,
     [] { OptionClicked(g_controls.markerNamesCheck, TheInterface().showMarkerNames); }},
    {kIdTimeSigBpmCheck, When::Clicked,
     [] { OptionClicked(g_controls.timeSigBpmCheck, TheInterface().showTimeSigBpm); }},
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

void HandleCommand(int id, int code, HWND control) {
  TheInterface().actionPerformed = true;
  // The button without an id is known by its handle.
  if (control != nullptr && control == g_controls.backToLiveButton) {
    BackToLive();
    return;
  }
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

void HandleRowAction(int row, int action) {
  TheInterface().actionPerformed = true;
  Setlist* setlist = TheInterface().setlist;
  if (setlist == nullptr || row >= static_cast<int>(setlist->items.size())) return;
  const int count = static_cast<int>(setlist->items.size());
  int selection = -1;
  switch (static_cast<RowAction>(action)) {
    case RowAction::ToggleAutoStart:
      if (!ToggleAutoStart(*setlist, row)) return;
      selection = row;
      break;
    case RowAction::MoveUp:
      if (row <= 0 || !MoveItemUp(*setlist, row)) return;
      selection = row - 1;
      break;
    case RowAction::MoveDown:
      if (row >= count - 1 || !MoveItemDown(*setlist, row)) return;
      selection = row + 1;
      break;
    case RowAction::Remove:
      if (!RemoveItem(*setlist, row)) return;
      selection = std::min(row, static_cast<int>(setlist->items.size()) - 1);
      break;
    default:
      return;
  }
  SaveEdit();
  RefreshSetupPage();
  HWND list = g_controls.setupSetlistList;
  if (list == nullptr) return;
  if (selection >= 0 && selection < static_cast<int>(setlist->items.size()))
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  InvalidateRect(list, nullptr, FALSE);
}
