// What each button, list and chooser of the window does (WM_COMMAND), and the setup list's row actions.
#include <windows.h>
// The shell declarations need the Windows header first.
#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <string>

#include "host/host_api.h"
#include "platform/product_names.h"
#include "project/project_dirty.h"
#include "project/transport.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "ui/page_transitions.h"
#include "ui/setup_texts.h"
#include "ui/ui_callbacks.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

constexpr char kDonationAddress[] = GIGBOLT_DONATION_URL;

void Call(const std::function<void()>& callback) {
  if (callback) callback();
}

void SaveEdit() {
  SaveSetlist(*g_window.setlist);
  MarkCurrentProjectDirty();
}

bool IsChecked(HWND box) { return box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void StartShowClicked() {
  if (g_window.setlist != nullptr && !g_window.setlist->items.empty()) {
    SelectItem(*g_window.setlist, 0);
    SaveSetlist(*g_window.setlist);
    ScrollLiveListToCurrent();
  }
  Call(g_window.callbacks.OnStartShow);
}

void LiveListSelectionChanged() {
  const LRESULT selection = SendMessageW(g_controls.liveSetlistList, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR) return;
  const bool wasPlaying = g_window.snapshot.playing;
  const int playingIndex = g_window.snapshot.currentIndex;
  if (g_window.callbacks.OnSelectSong) g_window.callbacks.OnSelectSong(static_cast<int>(selection));
  // While a song plays the list goes back to it: the selection was refused.
  g_window.snapshot.currentIndex = wasPlaying ? playingIndex : static_cast<int>(selection);
  ScrollLiveListToCurrent();
}

void AddSongClicked() {
  LRESULT regionId = 0;
  if (g_window.setlist == nullptr || !ComboSelectionData(g_controls.regionCombo, regionId)) return;
  if (regionId == kNoRegionChoice || !AddSong(*g_window.setlist, static_cast<int>(regionId))) {
    ShowWindowMessage(CurrentAddSongRefusalText().c_str(), GIGBOLT_NAME, MessageIcon::Warning);
    return;
  }
  SaveEdit();
  RefreshSetupPage();
  if (SendMessageW(g_controls.regionCombo, CB_GETCOUNT, 0, 0) > 0)
    SendMessageW(g_controls.regionCombo, CB_SETCURSEL, 0, 0);
}

void AddPauseClicked() {
  if (g_window.setlist == nullptr || !AddPause(*g_window.setlist)) return;
  SaveEdit();
  RefreshSetupPage();
}

void AutoStartClicked() {
  const WindowControls& c = g_controls;
  const bool on = IsChecked(c.autoStartCheck);
  g_window.autoStartEnabled = on;
  if (c.hourCombo != nullptr) EnableWindow(c.hourCombo, on ? TRUE : FALSE);
  if (c.minuteCombo != nullptr) EnableWindow(c.minuteCombo, on ? TRUE : FALSE);
  if (on && c.hourCombo != nullptr) SetFocus(c.hourCombo);
  g_window.autoStartBanner.clear();
  InvalidateWindow(false);
}

void DurationChanged() {
  LRESULT minutes = 0;
  if (!ComboSelectionData(g_controls.durationCombo, minutes) || minutes <= 0) return;
  if (g_window.callbacks.OnShowDuration)
    g_window.callbacks.OnShowDuration(static_cast<double>(minutes) * 60.0);
  UpdateExceedWarning();
  if (g_window.setlist != nullptr) SaveSetlist(*g_window.setlist);
  MarkCurrentProjectDirty();
}

void StartTimeChanged() {
  const LRESULT hour = SendMessageW(g_controls.hourCombo, CB_GETCURSEL, 0, 0);
  const LRESULT minute = SendMessageW(g_controls.minuteCombo, CB_GETCURSEL, 0, 0);
  if (hour >= 0 && hour <= 23) g_window.autoStartHour = static_cast<int>(hour);
  if (minute >= 0 && minute <= 59) g_window.autoStartMinute = static_cast<int>(minute);
  g_window.autoStartBanner.clear();
  InvalidateWindow(false);
}

void PractiseSongChanged() {
  LRESULT regionId = 0;
  if (!ComboSelectionData(g_controls.practiseSongCombo, regionId)) return;
  if (regionId != -1) g_window.practiseRegionId = static_cast<int>(regionId);
  RefreshPractiseChoices();
}

void PreCountClicked(int beats) {
  g_window.preCountBeats = g_window.preCountBeats == beats ? 0 : beats;
  SyncPreCountButtons();
}

void LoopClicked() {
  g_window.loop = !g_window.loop;
  SyncLoopButton();
  Call(g_window.callbacks.OnLoopChanged);
}

void RateChanged() {
  LRESULT index = -1;
  if (ComboSelectionData(g_controls.rateCombo, index) && index >= 0 &&
      index < static_cast<LRESULT>(kRateChoiceCount))
    g_window.practiseRate = kRateChoices[index];
  SetMasterPlayRate(g_window.practiseRate);
}

void OptionClicked(HWND box, bool& option) {
  option = IsChecked(box);
  if (g_window.page == Page::OPTIONS) {
    InvalidateRect(box, nullptr, TRUE);
    InvalidateWindow(true);
  } else if (IsLivePage(g_window.page)) {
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
  std::vector<BackingTrackRow>& rows = g_window.trackRows;
  const std::function<bool(int, bool)>& callback =
      solo ? g_window.callbacks.OnTrackSolo : g_window.callbacks.OnTrackMute;
  if (row >= rows.size() || !callback) return;
  BackingTrackRow& track = rows[row];
  bool& flag = solo ? track.soloed : track.muted;
  if (!callback(track.trackIndex, !flag)) return;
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
    g_window.practiseStartChoice = static_cast<int>(choice);
}

void StopChoiceChanged() {
  LRESULT choice = 0;
  if (ComboSelectionData(g_controls.practiseStopCombo, choice))
    g_window.practiseStopChoice = static_cast<int>(choice);
}

const UiCallbacks& Callbacks() { return g_window.callbacks; }

const CommandRow kCommands[] = {
    // Owner-drawn buttons also report a double click; the show and transport buttons take it as the one
    // click it follows, or a quick double click on PLAY NEXT SONG would skip a song before the next tick
    // disables the button.
    {kIdStartShow, When::Clicked, StartShowClicked},
    {kIdEndShow, When::Clicked, [] { Call(Callbacks().OnEndShow); }},
    {kIdPlayNext, When::Clicked, [] { Call(Callbacks().OnPlayNext); }},
    {kIdStop, When::Clicked, [] { Call(Callbacks().OnStop); }},
    {kIdPlaySelected, When::Clicked, [] { Call(Callbacks().OnPlaySelected); }},
    {kIdShowSetup, When::Any, [] { Call(Callbacks().OnShowSetup); }},
    {kIdLiveSetlist, When::SelChanged, LiveListSelectionChanged},
    {kIdAddSong, When::Clicked, AddSongClicked},
    {kIdAddPause, When::Clicked, AddPauseClicked},
    {kIdAutoStartCheck, When::Clicked, AutoStartClicked},
    {kIdDurationCombo, When::SelChanged, DurationChanged},
    {kIdHourCombo, When::SelChanged, StartTimeChanged},
    {kIdMinuteCombo, When::SelChanged, StartTimeChanged},
    {kIdLiveMode, When::Any, [] { Call(Callbacks().OnLiveMode); }},
    {kIdPractiseMode, When::Any, [] { Call(Callbacks().OnPractiseMode); }},
    {kIdAbout, When::Any, EnterAboutPage},
    {kIdExitPractise, When::Any, [] { Call(Callbacks().OnExitMode); }},
    {kIdExitLive, When::Any, [] { Call(Callbacks().OnExitMode); }},
    {kIdOptions, When::Any, EnterOptionsPage},
    {kIdPractiseSongCombo, When::SelChanged, PractiseSongChanged},
    {kIdPractiseStartCombo, When::SelChanged, StartChoiceChanged},
    {kIdPractiseStopCombo, When::SelChanged, StopChoiceChanged},
    {kIdPractisePlay, When::Clicked, [] { Call(Callbacks().OnPractisePlay); }},
    {kIdPractiseStopButton, When::Clicked, [] { Call(Callbacks().OnPractiseStop); }},
    {kIdSoundCheck, When::Clicked, [] { Call(Callbacks().OnSoundCheckMode); }},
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
     [] { OptionClicked(g_controls.markerNamesCheck, g_window.showMarkerNames); }},
    {kIdTimeSigBpmCheck, When::Clicked,
     [] { OptionClicked(g_controls.timeSigBpmCheck, g_window.showTimeSigBpm); }},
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
  // The button without an id is known by its handle.
  if (control != nullptr && control == g_controls.backToLiveButton) {
    Call(g_window.callbacks.OnBackToLive);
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
  Setlist* setlist = g_window.setlist;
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
