// Places every control of the current page from the client size; everything else is hidden and disabled.
#include <windows.h>

#include <algorithm>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/setlist_undo.h"
#include "platform/clock.h"
#include "project/transport.h"
#include "show/show_state.h"
#include "ui/win32/control_table.h"
#include "ui/win32/dpi.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/label_fit.h"
#include "ui/win32/row_geometry.h"
#include "ui/win32/show_bookends.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

constexpr wchar_t kEndShowText[] = L"END SHOW";
constexpr wchar_t kEndShowConfirmText[] = L"CLICK AGAIN TO END";

// Places are given at 96 DPI; the window's pixels follow its DPI.
void MoveScaled(HWND control, int x, int y, int width, int height) {
  MoveWindow(control, Scaled(x), Scaled(y), Scaled(width), Scaled(height), TRUE);
}

void Place(HWND control, int x, int y, int width, int height, bool enabled = true) {
  if (control == nullptr) return;
  MoveScaled(control, x, y, width, height);
  ShowWindow(control, SW_SHOW);
  EnableWindow(control, enabled ? TRUE : FALSE);
}

// A drop-down list's window height is its field together with the list it opens. The field's own height
// follows its font, so the places below fix its top, left and width; the list gets room for a dozen
// entries (hosts without the themed controls, and Wine, would otherwise open it a few pixels high).
constexpr int kDropDownListHeight = 300;

// `height` is the closed field's nominal height: a chooser given 24 gets a window 324 high.
void PlaceChooser(HWND combo, int x, int y, int width, int height, bool enabled = true) {
  Place(combo, x, y, width, height + kDropDownListHeight, enabled);
}

void PlaceWithState(HWND control, int x, int y, int width, int height, const ButtonState& state) {
  if (control == nullptr) return;
  MoveScaled(control, x, y, width, height);
  SetShownEnabled(control, state.shown, state.enabled);
}

// Does not fit the font to the new caption; LayoutPage does that for all shown labels at the end.
void SetText(HWND control, const wchar_t* text) {
  if (control != nullptr) SetWindowTextW(control, text);
}

// Hides and disables every child; the places they leave are repainted.
void ClearPage(HWND window) {
  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND control = ControlOf(kControlTable[i]);
    if (control == nullptr) continue;
    // Has to be read before the control is hidden below. The style bit tells whether the control
    // itself is shown, even while its parent window is hidden.
    const bool wasVisible = (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    EnableWindow(control, FALSE);
    ShowWindow(control, SW_HIDE);
    if (!wasVisible) continue;
    RECT r{};
    GetWindowRect(control, &r);
    // GetWindowRect gives screen coordinates, while the parent's invalid area is in client
    // coordinates. The rectangle is converted as two points.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, 2, 2);
    InvalidateRect(window, &r, TRUE);
  }
  InvalidateRect(window, nullptr, TRUE);
}

// The width a drop-down list needs to show "00" in its field: the text, the arrow and the field's margins.
int TwoDigitChooserWidth(HWND combo) {
  constexpr int kNarrowest = 45;
  if (combo == nullptr) return kNarrowest;
  HDC dc = GetDC(combo);
  SIZE text{};
  {
    theme::Selected font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, L"00", 2, &text);
  }
  ReleaseDC(combo, dc);
  const int needed = text.cx + GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE) + 6;
  // In 96-DPI units, rounded up so the field never loses a pixel.
  return std::max(kNarrowest, (needed * 96 + WindowDpi() - 1) / WindowDpi());
}

// True when a song (not a pause) follows the current entry.
bool SongAfterCurrent() {
  const Setlist& setlist = TheApp().show.setlist;
  const int count = static_cast<int>(setlist.items.size());
  for (int i = std::max(0, TheInterface().snapshot.currentIndex + 1); i < count; ++i)
    if (!setlist.items[static_cast<std::size_t>(i)].isPause) return true;
  return false;
}

void LayoutMenu(int W, int H) {
  const WindowControls& c = g_controls;
  SetText(c.soundCheckButton, L"SOUND-CHECK MODE");
  const HWND column[] = {c.liveModeButton, c.practiseModeButton, c.soundCheckButton,
                         c.optionsButton,  c.aboutButton,        c.hideInterfaceButton};
  int y = MenuColumnTop(H);
  for (HWND button : column) {
    Place(button, 60, y, W - 120, 50);
    y += 58;
  }
}

void LayoutLive(int W, int H) {
  const WindowControls& c = g_controls;
  const ShowSnapshot& snap = TheInterface().snapshot;
  const LiveButtonStates s = LiveButtonRules(snap, TheInterface().liveTransport, SongAfterCurrent());
  const int half = (W - 40) / 2;
  PlaceWithState(c.startShowButton, 15, 27, half, 44, s.startShow);
  SetText(c.endShowButton,
          TheInterface().endShowClick.Armed(platform::TickMs()) ? kEndShowConfirmText : kEndShowText);
  PlaceWithState(c.endShowButton, half + 25, 27, half, 44, s.endShow);
  PlaceWithState(c.playNextButton, 15, 235, W - 30, 50, s.playNext);
  PlaceWithState(c.playSelectedButton, 15, 235, W - 30, 50, s.playSelected);
  if (s.playSelectedText != nullptr) SetText(c.playSelectedButton, s.playSelectedText);
  PlaceWithState(c.stopButton, 15, 292, W - 30, 48, s.stop);
  int top = 349 + FinishedSummaryHeight();
  if (snap.clock.status == ShowStatus::PREPARED) top = ReadyPanelTop() + ReadyPanelHeight();
  PlaceReadyFixButtons(W);
  PlaceWithState(c.liveSetlistList, 15, top, W - 30, std::max(100, H - top - 100), s.liveList);
  SetText(c.showSetupButton, L"SHOW SETUP");
  PlaceWithState(c.showSetupButton, 15, H - 92, W - 30, 38, s.showSetup);
  PlaceWithState(c.exitLiveButton, 15, H - 48, W - 30, 38, s.exitLive);
}

void LayoutSetup(int W, int H) {
  const WindowControls& c = g_controls;
  const bool autoStart = TheInterface().autoStartEnabled;
  Place(c.showDurationLabel, 33, 46, 125, 26);
  PlaceChooser(c.durationCombo, 158, 47, 100, 24);
  Place(c.startTimeLabel, 280, 46, 90, 26);
  // The hour and minute choosers are as wide as "00" beside the system's drop-down arrow, whose width
  // grows with the screen's DPI (a fixed width left room for "0(" only at 144 DPI).
  const int clock = TwoDigitChooserWidth(c.hourCombo);
  PlaceChooser(c.hourCombo, 370, 47, clock, 24, autoStart);
  Place(c.hourUnitLabel, 372 + clock, 46, 16, 26);
  PlaceChooser(c.minuteCombo, 390 + clock, 47, clock, 24, autoStart);
  Place(c.minuteUnitLabel, 392 + 2 * clock, 46, 16, 26);
  Place(c.autoStartLabel, 280, 78, 125, 26);
  Place(c.autoStartCheck, 405, 81, 20, 20);
  // The three summary texts are painted; their holders only get their places.
  if (c.songsLabel != nullptr) MoveScaled(c.songsLabel, 33, 115, W - 66, 24);
  if (c.musicTimeLabel != nullptr) MoveScaled(c.musicTimeLabel, 33, 143, W - 66, 24);
  if (c.exceedLabel != nullptr) MoveScaled(c.exceedLabel, 33, 171, W - 66, 24);
  Place(c.setupSetlistList, 15, 230, W - 30, std::max(160, H - 378));
  PlaceChooser(c.regionCombo, 15, H - 140, W - 74, 34);
  SetText(c.addSongButton, L"+");
  Place(c.addSongButton, W - 51, H - 140, 36, 34);
  // For a while after a removal UNDO stands beside the pause button.
  if (RemovalUndoOffered(platform::TickMs())) {
    Place(c.addPauseButton, 15, H - 98, W - 148, 40);
    Place(c.undoRemoveButton, W - 125, H - 98, 110, 40);
  } else {
    Place(c.addPauseButton, 15, H - 98, W - 30, 40);
  }
  Place(c.backToLiveButton, 15, H - 50, W - 30, 40);
}

void LayoutPractise(int W, int H) {
  const WindowControls& c = g_controls;
  Place(c.practiseSongLabel, 15, 64, 100, 26);
  PlaceChooser(c.practiseSongCombo, 120, 62, W - 135, 34);
  Place(c.markersLabel, 15, 106, 190, 24);
  Place(c.markersList, 15, 130, W - 30, H - 368);
  Place(c.rateLabel, 15, H - 230, 145, 34);
  PlaceChooser(c.rateCombo, 160, H - 230, 190, 34);
  // Read again at each layout, so the chooser shows the present rate even if it changed while
  // another page was up.
  SelectNearestRate(c.rateCombo, GetMasterPlayRate());
  Place(c.practiseStartLabel, 15, H - 183, 100, 26);
  PlaceChooser(c.practiseStartCombo, 120, H - 188, W - 135, 34);
  Place(c.practiseStopLabel, 15, H - 141, 100, 26);
  PlaceChooser(c.practiseStopCombo, 120, H - 146, W - 135, 34);
  Place(c.practisePlayButton, 15, H - 104, 105, 46);
  // Takes the width left between the play and loop buttons: for a width of 560 it is 113, from 128
  // to 241, with loop at 249.
  Place(c.practiseStopButton, 128, H - 104, W - 447, 46, false);
  // The toggles wait for the practise status of the next tick to enable them.
  Place(c.loopButton, W - 311, H - 104, 70, 46, false);
  Place(c.preCount4Button, W - 233, H - 104, 105, 46, false);
  Place(c.preCount8Button, W - 120, H - 104, 105, 46, false);
  // The toggles take their on/off state from the interface state, separately from whether they are
  // enabled.
  SyncPreCountButtons();
  SyncLoopButton();
  SetText(c.exitPractiseButton, L"EXIT PRACTISE MODE");
  Place(c.exitPractiseButton, 15, H - 50, W - 30, 40);
}

void PrepareTracksList(HWND list, int listHeight) {
  if (list == nullptr) return;
  SendMessageW(list, LB_SETITEMHEIGHT, 0, Scaled(kTrackRowHeight));
  const int visible = std::max(1, (listHeight - 4) / kTrackRowHeight);
  const int rows = static_cast<int>(TheInterface().trackRows.size());
  const int current = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  const int top = std::clamp(current, 0, std::max(0, rows - visible));
  if (rows > 0) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  TheInterface().tracksTopIndex = top;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(0, rows - 1);
  info.nPage = static_cast<UINT>(visible);
  info.nPos = top;
  SetScrollInfo(list, SB_VERT, &info, TRUE);
}

// Uses the same song, start, stop and transport controls as the practise page, at other places.
// Unlike there, the loop and pre-count toggles are enabled at once.
void LayoutSoundCheck(int W, int H) {
  const WindowControls& c = g_controls;
  Place(c.practiseSongLabel, 15, 42, 70, 34);
  PlaceChooser(c.practiseSongCombo, 93, 38, W - 108, 34);
  Place(c.practiseStartLabel, 15, 83, 70, 34);
  PlaceChooser(c.practiseStartCombo, 93, 79, W - 108, 34);
  Place(c.practiseStopLabel, 15, 124, 70, 34);
  PlaceChooser(c.practiseStopCombo, 93, 120, W - 108, 34);
  Place(c.practisePlayButton, 15, 163, 95, 42);
  Place(c.practiseStopButton, 117, 163, W - 438, 42, false);
  Place(c.loopButton, W - 314, 163, 75, 42);
  Place(c.preCount4Button, W - 232, 163, 105, 42);
  Place(c.preCount8Button, W - 120, 163, 105, 42);
  SyncPreCountButtons();
  SyncLoopButton();
  SetText(c.tracksTitleLabel, L"PROJECT TRACKS MANAGER");
  Place(c.tracksTitleLabel, 19, 218, W - 38, 22);
  // Ends the list at H - 56, 8 above the exit button. The same height goes to PrepareTracksList,
  // so its row count matches the placed list.
  const int listHeight = std::max(100, H - 301);
  Place(c.tracksList, 15, 245, W - 30, listHeight);
  PrepareTracksList(c.tracksList, listHeight);
  SetText(c.soundCheckExitButton, L"EXIT SOUND-CHECK MODE");
  Place(c.soundCheckExitButton, 15, H - 48, W - 30, 38);
}

void LayoutOptions(int W, int H) {
  const WindowControls& c = g_controls;
  Place(c.markerNamesCheck, 43, 105, W - 75, 36);
  Place(c.timeSigBpmCheck, 43, 150, W - 75, 36);
  Place(c.exitOptionsButton, 15, H - 48, W - 30, 38);
}

// A build without a donation address has no DONATE button (it stays hidden).
constexpr bool kDonateShown = sizeof(GIGBOLT_DONATION_URL) > 1;

void LayoutAbout(int W, int H) {
  const WindowControls& c = g_controls;
  const int half = (W - 38) / 2;
  Place(c.aboutBackButton, 15, H - 48, half, 38);
  if (kDonateShown) Place(c.donateButton, half + 23, H - 48, half, 38);
}

}  // namespace

int MenuColumnTop(int height) {
  constexpr int kButtons = 6, kStep = 58, kBottomRoom = 12;
  return std::max(90, std::min(390, height - kButtons * kStep - kBottomRoom));
}

void SyncUndoButton() {
  if (g_controls.window == nullptr || TheInterface().page != Page::SETLIST_SETUP) return;
  const bool shown = g_controls.undoRemoveButton != nullptr && IsWindowVisible(g_controls.undoRemoveButton);
  if (RemovalUndoOffered(platform::TickMs()) != shown) LayoutAndRepaint();
}

void LayoutPage() {
  HWND window = g_controls.window;
  if (window == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  const int W = Unscaled(client.right);
  const int H = Unscaled(client.bottom);
  HWND focused = FocusBeforeLayout();
  ClearPage(window);
  switch (TheInterface().page) {
    case Page::MODE_SELECT:
      LayoutMenu(W, H);
      break;
    case Page::LIVE:
    case Page::FINISHED:
      LayoutLive(W, H);
      break;
    case Page::SETLIST_SETUP:
      LayoutSetup(W, H);
      break;
    case Page::PRACTISE:
      LayoutPractise(W, H);
      break;
    case Page::SOUND_CHECK:
      LayoutSoundCheck(W, H);
      break;
    case Page::OPTIONS:
      LayoutOptions(W, H);
      break;
    case Page::ABOUT:
      LayoutAbout(W, H);
      break;
  }
  FitShownLabels(window);
  FocusAfterLayout(focused);
}
