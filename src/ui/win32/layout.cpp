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
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

constexpr wchar_t kEndShowText[] = L"END SHOW";
constexpr wchar_t kEndShowConfirmText[] = L"CLICK AGAIN TO END";

// Places are given at 96 DPI; the window's pixels follow its DPI.
void MoveScaled(WindowState& w, HWND control, int x, int y, int width, int height) {
  MoveWindow(control, Scaled(w, x), Scaled(w, y), Scaled(w, width), Scaled(w, height), TRUE);
}

void Place(WindowState& w, HWND control, int x, int y, int width, int height, bool enabled = true) {
  if (control == nullptr) return;
  MoveScaled(w, control, x, y, width, height);
  ShowWindow(control, SW_SHOW);
  EnableWindow(control, enabled ? TRUE : FALSE);
}

// A drop-down list's window height is its field together with the list it opens. The field's own height
// follows its font, so the places below fix its top, left and width; the list gets room for a dozen
// entries (hosts without the themed controls, and Wine, would otherwise open it a few pixels high).
constexpr int kDropDownListHeight = 300;

void PlaceChooser(WindowState& w, HWND combo, int x, int y, int width, int height, bool enabled = true) {
  Place(w, combo, x, y, width, height + kDropDownListHeight, enabled);
}

void PlaceWithState(WindowState& w, HWND control, int x, int y, int width, int height,
                    const ButtonState& state) {
  if (control == nullptr) return;
  MoveScaled(w, control, x, y, width, height);
  SetShownEnabled(control, state.shown, state.enabled);
}

void SetText(HWND control, const wchar_t* text) {
  if (control != nullptr) SetWindowTextW(control, text);
}

// Hides and disables every child; the places they leave are repainted.
void ClearPage(WindowState& w, HWND window) {
  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND control = ControlOf(w.controls, kControlTable[i]);
    if (control == nullptr) continue;
    const bool wasVisible = (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    EnableWindow(control, FALSE);
    ShowWindow(control, SW_HIDE);
    if (!wasVisible) continue;
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, 2, 2);
    InvalidateRect(window, &r, TRUE);
  }
  InvalidateRect(window, nullptr, TRUE);
}

// The width a drop-down list needs to show "00" in its field: the text, the arrow and the field's margins.
int TwoDigitChooserWidth(WindowState& w, HWND combo) {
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
  return std::max(kNarrowest, (needed * 96 + WindowDpi(w) - 1) / WindowDpi(w));
}

// True when a song (not a pause) follows the current entry.
bool SongAfterCurrent(WindowState& w) {
  const Setlist& setlist = w.app.show.setlist;
  const int count = static_cast<int>(setlist.items.size());
  for (int i = std::max(0, w.app.ui.snapshot.currentIndex + 1); i < count; ++i)
    if (!setlist.items[static_cast<std::size_t>(i)].isPause) return true;
  return false;
}

void LayoutMenu(WindowState& w, int W, int H) {
  const WindowControls& c = w.controls;
  SetText(c.soundCheckButton, L"SOUND-CHECK MODE");
  const HWND column[] = {c.liveModeButton, c.practiseModeButton, c.soundCheckButton,
                         c.optionsButton,  c.aboutButton,        c.hideInterfaceButton};
  int y = MenuColumnTop(H);
  for (HWND button : column) {
    Place(w, button, 60, y, W - 120, 50);
    y += 58;
  }
}

void LayoutLive(WindowState& w, int W, int H) {
  const WindowControls& c = w.controls;
  const ShowSnapshot& snap = w.app.ui.snapshot;
  const LiveButtonStates s = LiveButtonRules(snap, w.app.ui.liveTransport, SongAfterCurrent(w));
  const int half = (W - 40) / 2;
  PlaceWithState(w, c.startShowButton, 15, 27, half, 44, s.startShow);
  SetText(c.endShowButton,
          w.app.ui.endShowClick.Armed(platform::TickMs()) ? kEndShowConfirmText : kEndShowText);
  PlaceWithState(w, c.endShowButton, half + 25, 27, half, 44, s.endShow);
  PlaceWithState(w, c.playNextButton, 15, 235, W - 30, 50, s.playNext);
  PlaceWithState(w, c.playSelectedButton, 15, 235, W - 30, 50, s.playSelected);
  if (s.playSelectedText != nullptr) SetText(c.playSelectedButton, s.playSelectedText);
  PlaceWithState(w, c.stopButton, 15, 292, W - 30, 48, s.stop);
  int top = 349 + FinishedSummaryHeight(w);
  if (snap.clock.status == ShowStatus::PREPARED) top = ReadyPanelTop(w) + ReadyPanelHeight(w);
  PlaceReadyFixButtons(w, W);
  PlaceWithState(w, c.liveSetlistList, 15, top, W - 30, std::max(100, H - top - 100), s.liveList);
  SetText(c.showSetupButton, L"SHOW SETUP");
  PlaceWithState(w, c.showSetupButton, 15, H - 92, W - 30, 38, s.showSetup);
  PlaceWithState(w, c.exitLiveButton, 15, H - 48, W - 30, 38, s.exitLive);
}

void LayoutSetup(WindowState& w, int W, int H) {
  const WindowControls& c = w.controls;
  const bool autoStart = w.app.ui.autoStartEnabled;
  Place(w, c.showDurationLabel, 33, 46, 125, 26);
  PlaceChooser(w, c.durationCombo, 158, 47, 100, 24);
  Place(w, c.startTimeLabel, 280, 46, 90, 26);
  // The hour and minute choosers are as wide as "00" beside the system's drop-down arrow, whose width
  // grows with the screen's DPI (a fixed width left room for "0(" only at 144 DPI).
  const int clock = TwoDigitChooserWidth(w, c.hourCombo);
  PlaceChooser(w, c.hourCombo, 370, 47, clock, 24, autoStart);
  Place(w, c.hourUnitLabel, 372 + clock, 46, 16, 26);
  PlaceChooser(w, c.minuteCombo, 390 + clock, 47, clock, 24, autoStart);
  Place(w, c.minuteUnitLabel, 392 + 2 * clock, 46, 16, 26);
  Place(w, c.autoStartLabel, 280, 78, 125, 26);
  Place(w, c.autoStartCheck, 405, 81, 20, 20);
  // The three summary texts are painted; their holders only get their places.
  if (c.songsLabel != nullptr) MoveScaled(w, c.songsLabel, 33, 115, W - 66, 24);
  if (c.musicTimeLabel != nullptr) MoveScaled(w, c.musicTimeLabel, 33, 143, W - 66, 24);
  if (c.exceedLabel != nullptr) MoveScaled(w, c.exceedLabel, 33, 171, W - 66, 24);
  Place(w, c.setupSetlistList, 15, 230, W - 30, std::max(160, H - 378));
  PlaceChooser(w, c.regionCombo, 15, H - 140, W - 74, 34);
  SetText(c.addSongButton, L"+");
  Place(w, c.addSongButton, W - 51, H - 140, 36, 34);
  // For a while after a removal UNDO stands beside the pause button.
  if (RemovalUndoOffered(w.app, platform::TickMs())) {
    Place(w, c.addPauseButton, 15, H - 98, W - 148, 40);
    Place(w, c.undoRemoveButton, W - 125, H - 98, 110, 40);
  } else {
    Place(w, c.addPauseButton, 15, H - 98, W - 30, 40);
  }
  Place(w, c.backToLiveButton, 15, H - 50, W - 30, 40);
}

void LayoutPractise(WindowState& w, int W, int H) {
  const WindowControls& c = w.controls;
  Place(w, c.practiseSongLabel, 15, 64, 100, 26);
  PlaceChooser(w, c.practiseSongCombo, 120, 62, W - 135, 34);
  Place(w, c.markersLabel, 15, 106, 190, 24);
  Place(w, c.markersList, 15, 130, W - 30, H - 368);
  Place(w, c.rateLabel, 15, H - 230, 145, 34);
  PlaceChooser(w, c.rateCombo, 160, H - 230, 190, 34);
  SelectNearestRate(c.rateCombo, GetMasterPlayRate());
  Place(w, c.practiseStartLabel, 15, H - 183, 100, 26);
  PlaceChooser(w, c.practiseStartCombo, 120, H - 188, W - 135, 34);
  Place(w, c.practiseStopLabel, 15, H - 141, 100, 26);
  PlaceChooser(w, c.practiseStopCombo, 120, H - 146, W - 135, 34);
  Place(w, c.practisePlayButton, 15, H - 104, 105, 46);
  Place(w, c.practiseStopButton, 128, H - 104, W - 447, 46, false);
  // The toggles wait for the practise status of the next tick to enable them.
  Place(w, c.loopButton, W - 311, H - 104, 70, 46, false);
  Place(w, c.preCount4Button, W - 233, H - 104, 105, 46, false);
  Place(w, c.preCount8Button, W - 120, H - 104, 105, 46, false);
  SyncPreCountButtons(w);
  SyncLoopButton(w);
  SetText(c.exitPractiseButton, L"EXIT PRACTISE MODE");
  Place(w, c.exitPractiseButton, 15, H - 50, W - 30, 40);
}

void PrepareTracksList(WindowState& w, HWND list, int listHeight) {
  if (list == nullptr) return;
  SendMessageW(list, LB_SETITEMHEIGHT, 0, Scaled(w, kTrackRowHeight));
  const int visible = std::max(1, (listHeight - 4) / kTrackRowHeight);
  const int rows = static_cast<int>(w.app.ui.trackRows.size());
  const int current = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  const int top = std::clamp(current, 0, std::max(0, rows - visible));
  if (rows > 0) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  w.app.ui.tracksTopIndex = top;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(0, rows - 1);
  info.nPage = static_cast<UINT>(visible);
  info.nPos = top;
  SetScrollInfo(list, SB_VERT, &info, TRUE);
}

void LayoutSoundCheck(WindowState& w, int W, int H) {
  const WindowControls& c = w.controls;
  Place(w, c.practiseSongLabel, 15, 42, 70, 34);
  PlaceChooser(w, c.practiseSongCombo, 93, 38, W - 108, 34);
  Place(w, c.practiseStartLabel, 15, 83, 70, 34);
  PlaceChooser(w, c.practiseStartCombo, 93, 79, W - 108, 34);
  Place(w, c.practiseStopLabel, 15, 124, 70, 34);
  PlaceChooser(w, c.practiseStopCombo, 93, 120, W - 108, 34);
  Place(w, c.practisePlayButton, 15, 163, 95, 42);
  Place(w, c.practiseStopButton, 117, 163, W - 438, 42, false);
  Place(w, c.loopButton, W - 314, 163, 75, 42);
  Place(w, c.preCount4Button, W - 232, 163, 105, 42);
  Place(w, c.preCount8Button, W - 120, 163, 105, 42);
  SyncPreCountButtons(w);
  SyncLoopButton(w);
  SetText(c.tracksTitleLabel, L"PROJECT TRACKS MANAGER");
  Place(w, c.tracksTitleLabel, 19, 218, W - 38, 22);
  const int listHeight = std::max(100, H - 301);
  Place(w, c.tracksList, 15, 245, W - 30, listHeight);
  PrepareTracksList(w, c.tracksList, listHeight);
  SetText(c.soundCheckExitButton, L"EXIT SOUND-CHECK MODE");
  Place(w, c.soundCheckExitButton, 15, H - 48, W - 30, 38);
}

void LayoutOptions(WindowState& w, int W, int H) {
  const WindowControls& c = w.controls;
  Place(w, c.markerNamesCheck, 43, 105, W - 75, 36);
  Place(w, c.timeSigBpmCheck, 43, 150, W - 75, 36);
  Place(w, c.exitOptionsButton, 15, H - 48, W - 30, 38);
}

// A build without a donation address has no DONATE button (it stays hidden).
constexpr bool kDonateShown = sizeof(GIGBOLT_DONATION_URL) > 1;

void LayoutAbout(WindowState& w, int W, int H) {
  const WindowControls& c = w.controls;
  const int half = (W - 38) / 2;
  Place(w, c.aboutBackButton, 15, H - 48, half, 38);
  if (kDonateShown) Place(w, c.donateButton, half + 23, H - 48, half, 38);
}

}  // namespace

int MenuColumnTop(int height) {
  constexpr int kButtons = 6, kStep = 58, kBottomRoom = 12;
  return std::max(90, std::min(390, height - kButtons * kStep - kBottomRoom));
}

void SyncUndoButton(WindowState& w) {
  if (w.controls.window == nullptr || w.app.ui.page != Page::SETLIST_SETUP) return;
  const bool shown = w.controls.undoRemoveButton != nullptr && IsWindowVisible(w.controls.undoRemoveButton);
  if (RemovalUndoOffered(w.app, platform::TickMs()) != shown) LayoutAndRepaint(w);
}

void LayoutPage(WindowState& w) {
  HWND window = w.controls.window;
  if (window == nullptr) return;
  RECT client{};
  GetClientRect(window, &client);
  const int W = Unscaled(w, client.right);
  const int H = Unscaled(w, client.bottom);
  HWND focused = FocusBeforeLayout(w);
  ClearPage(w, window);
  switch (w.app.ui.page) {
    case Page::MODE_SELECT:
      LayoutMenu(w, W, H);
      break;
    case Page::LIVE:
    case Page::FINISHED:
      LayoutLive(w, W, H);
      break;
    case Page::SETLIST_SETUP:
      LayoutSetup(w, W, H);
      break;
    case Page::PRACTISE:
      LayoutPractise(w, W, H);
      break;
    case Page::SOUND_CHECK:
      LayoutSoundCheck(w, W, H);
      break;
    case Page::OPTIONS:
      LayoutOptions(w, W, H);
      break;
    case Page::ABOUT:
      LayoutAbout(w, W, H);
      break;
  }
  FitShownLabels(w, window);
  FocusAfterLayout(w, focused);
}
