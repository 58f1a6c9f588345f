// Control state that follows the show: the live transport buttons, the live list's scroll position,
// the per-tick refresh, and the controls that mirror settings changed from outside the window.
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "platform/clock.h"
#include "show/show_state.h"
#include "ui/live_texts.h"
#include "ui/win32/control_table.h"
#include "ui/win32/dpi.h"
#include "ui/win32/label_fit.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

constexpr wchar_t kPlaySelectedText[] = L"PLAY SELECTED SONG";
constexpr wchar_t kReplayText[] = L"RE-PLAY CURRENT SONG";
// Lies below -1 and below any real row number, so the first comparison with a snapshot's
// currentIndex differs even when no song is current.
constexpr int kNeverIndex = -999999;

// What the per-tick refresh last acted on; the first tick after a window appears always acts.
struct RefreshMemory {
  // Status and page are kept as plain ints, so that -1 can stand for "nothing seen yet" beside the
  // enum values.
  int status = -1;
  int page = -1;
  int currentIndex = kNeverIndex;
  bool playing = false;
  // Kept apart from currentIndex because the list is scrolled on live pages only. If the song
  // changes while another page is up, currentIndex catches up at once but this one stays behind,
  // and the next live tick still scrolls.
  int scrolledIndex = kNeverIndex;
};
// Lives as long as the program, not the window, so it has to be reset through ForgetRefreshMemory
// when a fresh window must be laid out from scratch.
RefreshMemory g_refreshMemory;

void Apply(HWND control, const ButtonState& state) { SetShownEnabled(control, state.shown, state.enabled); }

// Reads the caption back first, so that an unchanged text causes no repaint and no new fitting.
// The buffer holds 127 characters and the terminator; a longer caption is cut when read, compares
// as different and is set again on each call.
void SetTextWhenDifferent(HWND control, const wchar_t* text) {
  if (control == nullptr || text == nullptr) return;
  wchar_t current[128] = {};
  GetWindowTextW(control, current, 128);
  if (wcscmp(current, text) == 0) return;
  SetWindowTextW(control, text);
  FitLabel(control);
}

// The cast to int matters to callers that subtract: for an empty setlist, count - 1 is -1, where
// an unsigned size would wrap to a huge number.
int SetlistCount() { return static_cast<int>(TheApp().show.setlist.items.size()); }

// Hides every control placed on any of `pages` (`onThem` true) or on none of them (false).
void HideControlsWhere(unsigned pages, bool onThem) {
  // The mask test gives true or false for each row, and the row is hidden when that equals onThem.
  // With the ABOUT bit and onThem false, donateButton tests true and stays as it is, while
  // liveModeButton tests false and is hidden. Nothing is shown here; callers do that afterwards.
  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND h = ControlOf(kControlTable[i]);
    if (h != nullptr && ((kControlTable[i].pages & pages) != 0) == onThem) ShowWindow(h, SW_HIDE);
  }
}

// Hides every control that the current page does not own.
void HideOtherPagesControls(Page page) { HideControlsWhere(PageBit(page), false); }

// Carries the decisions of LiveButtonRules over to the real controls. laterItem says whether the
// setlist has an entry after the current one.
void ApplyLiveRules(bool laterItem) {
  const WindowControls& c = g_controls;
  const LiveButtonStates s =
      LiveButtonRules(TheInterface().snapshot, TheInterface().liveTransport, laterItem);
  Apply(c.startShowButton, s.startShow);
  Apply(c.endShowButton, s.endShow);
  Apply(c.playNextButton, s.playNext);
  Apply(c.playSelectedButton, s.playSelected);
  Apply(c.stopButton, s.stop);
  SetTextWhenDifferent(c.playSelectedButton, s.playSelectedText);
  // Showing or enabling a button that is already in that state does not repaint it, so the repaint
  // is asked for outright.
  if (c.stopButton != nullptr) InvalidateRect(c.stopButton, nullptr, TRUE);
  // Before the show starts, the setup button, the exit button and the list keep the visibility and
  // enabling they already have.
  if (TheInterface().snapshot.clock.status == ShowStatus::PREPARED) return;
  Apply(c.showSetupButton, s.showSetup);
  Apply(c.exitLiveButton, s.exitLive);
  Apply(c.liveSetlistList, s.liveList);
}

}  // namespace

// Decides from its arguments alone and touches no window, so the rules can be followed without any
// control existing. A field that a case leaves out keeps the value LiveButtonStates starts with.
LiveButtonStates LiveButtonRules(const ShowSnapshot& snapshot, LiveTransport transport, bool laterItem) {
  LiveButtonStates s;
  const bool playing = snapshot.playing;
  const MusicPlaying music{playing, false};
  const bool chooseSong = Allowed(GuardedAction::ChooseSong, music);
  // The list stays usable while a song plays, to look ahead through the set: its input then scrolls and
  // selects nothing (see the live list's input).
  s.liveList = {true, true};
  switch (snapshot.clock.status) {
    case ShowStatus::LIVE: {
      s.startShow = {true, false};
      s.endShow = {true, true};
      // Play-next and play-selected exclude each other, so exactly one is shown during the show.
      // With NEXT on the last song, laterItem is false and play-next stays visible but disabled.
      // With REPLAY, play-next is hidden and the other button takes the replay caption.
      const bool next = transport == LiveTransport::NEXT;
      s.playNext = {next, next && Allowed(GuardedAction::PlayNext, music) && laterItem};
      s.playSelected = {!next, !next && chooseSong};
      if (!next) s.playSelectedText = transport == LiveTransport::REPLAY ? kReplayText : kPlaySelectedText;
      s.stop = {true, playing};
      s.showSetup = {true, false};
      s.exitLive = {true, false};
      break;
    }
    case ShowStatus::FINISHED: {
      // A song played again after the show is not cut off by a new show or by leaving the page.
      const bool leave = Allowed(GuardedAction::LeaveShow, music);
      // Starting again and leaving are asked about separately, since each is its own guarded
      // action and may be answered differently while music plays.
      s.startShow = {true, Allowed(GuardedAction::StartShow, music)};
      s.endShow = {true, false};
      s.playSelected = {true, chooseSong};
      s.playSelectedText = kPlaySelectedText;
      s.stop = {true, playing};
      s.showSetup = {true, leave};
      s.exitLive = {true, leave};
      break;
    }
    // A status outside the named ones gets the same treatment as a show that has not started.
    case ShowStatus::PREPARED:
    default:
      s.startShow = {true, true};
      s.endShow = {true, false};
      s.showSetup = {true, true};
      s.exitLive = {true, true};
      break;
  }
  return s;
}

// The enabled state is set on a hidden control too, so it is already right when something shows
// the control later.
void SetShownEnabled(HWND control, bool shown, bool enabled) {
  if (control == nullptr) return;
  ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
  EnableWindow(control, enabled ? TRUE : FALSE);
}

void HideControlsOfPages(unsigned pages) { HideControlsWhere(pages, true); }

void ShowAll(std::initializer_list<HWND> controls) {
  for (HWND h : controls)
    if (h != nullptr) ShowWindow(h, SW_SHOW);
}

LiveGroup LiveGroupControls() {
  const WindowControls& c = g_controls;
  return {c.startShowButton,    c.endShowButton,   c.playNextButton, c.stopButton,
          c.playSelectedButton, c.liveSetlistList, c.showSetupButton};
}

// Disabled before it is hidden, so it takes no mouse or keyboard input. The zero position and size
// are ignored because of the no-move and no-size flags, and the control keeps its place.
void ParkControl(HWND control) {
  if (control == nullptr) return;
  EnableWindow(control, FALSE);
  SetWindowPos(control, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The on state lives in the button's user data, where ToggleIsOn reads it back, so that slot must
// hold nothing else on these buttons. The repaint makes the drawn look follow the new state.
void SetToggle(HWND button, bool on) {
  if (button == nullptr) return;
  SetWindowLongPtrW(button, GWLP_USERDATA, on ? 1 : 0);
  SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  InvalidateRect(button, nullptr, FALSE);
}

bool ToggleIsOn(HWND button) { return button != nullptr && GetWindowLongPtrW(button, GWLP_USERDATA) != 0; }

// Returns the value stored with the selected row, not the row number. On false, data is left
// untouched. The separate result keeps "nothing selected" apart from a stored value of -1, which
// equals CB_ERR.
bool ComboSelectionData(HWND combo, LRESULT& data) {
  if (combo == nullptr) return false;
  const LRESULT selection = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (selection == CB_ERR) return false;
  data = SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0);
  return true;
}

// Replaces the whole content. selected is a row number, not a data value, and a negative one
// leaves the chooser without a selection, since the reset has already cleared it.
void FillChooser(HWND combo, const std::vector<ChooserEntry>& entries, int selected) {
  if (combo == nullptr) return;
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const ChooserEntry& entry : entries) {
    const std::wstring text = Utf8ToWide(entry.text);
    const LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The value goes to the row the control reports, and only if adding worked: both CB_ERR and
    // CB_ERRSPACE are negative.
    if (index >= 0) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), entry.data);
  }
  if (selected >= 0) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// With duplicate values the first row wins. When no row matches, or the list is empty, the old
// selection stays and the caller gets false.
bool SelectComboEntryByData(HWND combo, LRESULT data) {
  if (combo == nullptr) return false;
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return true;
    }
  }
  return false;
}

// Works only while the rows stand in the same order as the rates that NearestRateIndex counts
// through.
void SelectNearestRate(HWND combo, double rate) {
  if (combo == nullptr) return;
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(NearestRateIndex(rate)), 0);
}

// Puts the never-matching values back, so the next refresh lays out the page, updates the buttons
// and, on a live page, scrolls the list.
void ForgetRefreshMemory() { g_refreshMemory = RefreshMemory{}; }

void ForgetTextCaches() {
  for (std::wstring& cache : g_windowOnly.textCaches) cache.clear();
}

void ForgetAboutScroll() {
  g_windowOnly.aboutScroll = 0;
  g_windowOnly.aboutScrollMax = 0;
}

// Sets what is shown and enabled for the current page. The refresh calls it after LayoutPage, so
// where both touch a control, this one has the last word.
void UpdateButtonLabels() {
  if (g_controls.window == nullptr) return;
  const WindowControls& c = g_controls;
  switch (TheInterface().page) {
    case Page::LIVE:
    case Page::FINISHED: {
      const int index = TheInterface().snapshot.currentIndex;
      // With five songs, index 3 gives true and index 4 gives false. An index of -1, or an empty
      // setlist, also gives false.
      ApplyLiveRules(index >= 0 && index < SetlistCount() - 1);
      break;
    }
    case Page::MODE_SELECT:
    case Page::PRACTISE:
    case Page::SETLIST_SETUP:
      for (HWND h : LiveGroupControls())
        if (h != nullptr) ShowWindow(h, SW_HIDE);
      break;
    case Page::ABOUT:
      HideOtherPagesControls(Page::ABOUT);
      SetShownEnabled(c.aboutBackButton, true, true);
      break;
    case Page::OPTIONS:
      HideOtherPagesControls(Page::OPTIONS);
      SetShownEnabled(c.exitOptionsButton, true, true);
      SetShownEnabled(c.markerNamesCheck, true, true);
      SetShownEnabled(c.timeSigBpmCheck, true, true);
      break;
    case Page::SOUND_CHECK:
      HideControlsOfPages(kLivePages);
      ShowAll({c.tracksTitleLabel, c.tracksList, c.soundCheckExitButton});
      // The way out follows the enabled state of the practise play button, which can be read even
      // while that button is hidden. Without a play button the exit is disabled.
      if (c.soundCheckExitButton != nullptr)
        EnableWindow(c.soundCheckExitButton,
                     c.practisePlayButton != nullptr && IsWindowEnabled(c.practisePlayButton));
      break;
  }
}

void ScrollLiveListToCurrent() {
  HWND list = g_controls.liveSetlistList;
  if (list == nullptr) return;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  if (count <= 0) return;
  // Cleared first, so that a current index outside the list leaves no old row highlighted.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  const int current = TheInterface().snapshot.currentIndex;
  if (current < 0 || current >= count) return;
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  const LRESULT itemHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  if (itemHeight <= 0) return;
  RECT client{};
  GetClientRect(list, &client);
  // Counts whole rows only, and at least one. A client height of 150 with rows of 30 gives 5.
  const int visible = std::max(1, static_cast<int>((client.bottom - client.top) / itemHeight));
  // Nothing follows the last row, and selecting it has already brought it into view.
  if (current == count - 1) return;
  // Keep the two rows after the current one in view.
  const int target = std::min(static_cast<int>(count) - 1, current + 2);
  // Moves the list forward only. With ten songs, five visible rows, the top at 0 and song 4
  // current, the target is 6 and the last full row is 4, so the top becomes 6 - 5 + 1 = 2 and rows
  // 2 to 6 show.
  const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  if (top - 1 + visible < target)
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, target - visible + 1)), 0);
}

void WindowRefreshFromEngine() {
  if (g_controls.window == nullptr) return;
  const ShowSnapshot& snap = TheInterface().snapshot;
  const bool live = IsLivePage(TheInterface().page);

  // Empty whenever no countdown applies, so leaving that state also counts as a change and
  // repaints the strip without the old text.
  const std::wstring wideBanner = live && snap.clock.status == ShowStatus::PREPARED
                                      ? Utf8ToWide(CurrentAutoStartBannerText())
                                      : std::wstring();
  if (wideBanner != TheInterface().autoStartBanner) {
    TheInterface().autoStartBanner = wideBanner;
    const RECT strip = Scaled(RECT{15, 78, 545, 113});
    InvalidateRect(g_controls.window, &strip, FALSE);
  }

  RefreshMemory& memory = g_refreshMemory;
  const int status = static_cast<int>(snap.clock.status);
  const int page = static_cast<int>(TheInterface().page);
  bool laidOut = false;
  if (status != memory.status || page != memory.page || snap.currentIndex != memory.currentIndex ||
      snap.playing != memory.playing) {
    LayoutPage();
    memory.status = status;
    memory.page = page;
    memory.currentIndex = snap.currentIndex;
    memory.playing = snap.playing;
    laidOut = true;
  }

  SyncUndoButton();
  // An END SHOW left armed goes back to its caption.
  if (TheInterface().endShowClick.Expired(platform::TickMs()) && live) LayoutAndRepaint();

  if (live) {
    UpdateLiveTexts();
    // Scrolls once per song change; doing it on each tick would undo any scrolling by hand.
    if (snap.currentIndex != memory.scrolledIndex) {
      ScrollLiveListToCurrent();
      memory.scrolledIndex = snap.currentIndex;
    }
  }

  if (laidOut) UpdateButtonLabels();

  if (TheInterface().page == Page::SOUND_CHECK) {
    // The rows are gathered on each tick, but the list is refilled only when they differ from
    // those on show.
    std::vector<BackingTrackRow> rows = TrackRows();
    if (rows != TheInterface().trackRows) ShowTrackRows(std::move(rows));
  }
}

// BM_SETCHECK sends no click notification, so mirroring a setting here does not come back as a
// user command.
void SyncOptionChecks() {
  const WindowControls& c = g_controls;
  if (c.markerNamesCheck != nullptr)
    SendMessageW(c.markerNamesCheck, BM_SETCHECK,
                 TheInterface().showMarkerNames ? BST_CHECKED : BST_UNCHECKED, 0);
  if (c.timeSigBpmCheck != nullptr)
    SendMessageW(c.timeSigBpmCheck, BM_SETCHECK, TheInterface().showTimeSigBpm ? BST_CHECKED : BST_UNCHECKED,
                 0);
}

void SyncLoopButton() { SetToggle(g_controls.loopButton, TheInterface().loop); }

// At most one of the two is on; any beat count other than 4 or 8 turns both off.
void SyncPreCountButtons() {
  SetToggle(g_controls.preCount4Button, TheInterface().preCountBeats == 4);
  SetToggle(g_controls.preCount8Button, TheInterface().preCountBeats == 8);
}

void SyncAutoStartControls() {
  const WindowControls& c = g_controls;
  const bool on = TheInterface().autoStartEnabled;
  if (c.autoStartCheck != nullptr)
    SendMessageW(c.autoStartCheck, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  if (c.hourCombo != nullptr) {
    // The hour serves directly as row number, so row 0 must be hour 0 and hour 20 must be row 20.
    // It is selected even while auto-start is off, when the chooser is merely disabled.
    SendMessageW(c.hourCombo, CB_SETCURSEL, static_cast<WPARAM>(TheInterface().autoStartHour), 0);
    EnableWindow(c.hourCombo, on ? TRUE : FALSE);
  }
  if (c.minuteCombo != nullptr) {
    SendMessageW(c.minuteCombo, CB_SETCURSEL, static_cast<WPARAM>(TheInterface().autoStartMinute), 0);
    EnableWindow(c.minuteCombo, on ? TRUE : FALSE);
  }
}

// choice is matched against the data stored with the rows, not their position, so it stays valid
// when the number of rows changes. False means no such entry exists.
bool SelectPractiseStartEntry(int choice) {
  return SelectComboEntryByData(g_controls.practiseStartCombo, choice);
}

bool SelectPractiseStopEntry(int choice) {
  return SelectComboEntryByData(g_controls.practiseStopCombo, choice);
}

// Takes a row number, unlike the practise choosers above; -1 clears the selection.
void SelectRateEntry(int index) {
  if (g_controls.rateCombo != nullptr)
    SendMessageW(g_controls.rateCombo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
