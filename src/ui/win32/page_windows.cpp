// The window's part of each page change; the state has already moved to the new page.
#include <windows.h>

#include "ui/win32/control_table.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

void ParkLiveGroup(WindowState& w) {
  for (HWND h : LiveGroupControls(w)) ParkControl(h);
}

// Window and children at once, so the old page does not linger behind the new one.
void RedrawNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

void EnterLiveWindow(WindowState& w, HWND window) {
  const WindowControls& c = w.controls;
  HideControlsOfPages(w, PageBit(Page::MODE_SELECT) | PageBit(Page::SETLIST_SETUP) | PageBit(Page::PRACTISE));
  ShowAll({c.exitLiveButton, c.startShowButton, c.endShowButton});
  RefreshLiveList(w);
  UpdateButtonLabels(w);
  LayoutPage(w);
  UpdateLiveTexts(w);
  RedrawNow(window);
}

}  // namespace

void WindowEnterPage(WindowState& w, Page page) {
  HWND window = w.controls.window;
  if (window == nullptr) return;
  const WindowControls& c = w.controls;
  switch (page) {
    case Page::MODE_SELECT:
      ParkLiveGroup(w);
      ParkControl(c.exitLiveButton);
      LayoutPage(w);
      RedrawNow(window);
      break;
    case Page::LIVE:
    case Page::FINISHED:
      // The live texts are pushed afresh on the new page.
      if (page == Page::LIVE) ForgetTextCaches(w);
      EnterLiveWindow(w, window);
      break;
    case Page::SETLIST_SETUP:
      ParkControl(c.liveModeButton);
      ParkControl(c.practiseModeButton);
      ParkControl(c.exitPractiseButton);
      ParkLiveGroup(w);
      SyncAutoStartControls(w);
      RefreshSetupPage(w);
      LayoutPage(w);
      RedrawNow(window);
      break;
    case Page::PRACTISE:
      ParkLiveGroup(w);
      ParkControl(c.exitLiveButton);
      RefreshPractiseChoices(w);
      LayoutPage(w);
      RedrawNow(window);
      break;
    case Page::OPTIONS:
      SyncOptionChecks(w);
      LayoutPage(w);
      RedrawNow(window);
      break;
    case Page::ABOUT:
      // The About page opens scrolled to the top.
      ForgetAboutScroll(w);
      LayoutPage(w);
      InvalidateRect(window, nullptr, TRUE);
      break;
    case Page::SOUND_CHECK:
      RefreshPractiseChoices(w);
      RefreshTrackList(w);
      SelectNearestRate(c.rateCombo, 1.0);
      LayoutPage(w);
      RedrawNow(window);
      break;
  }
}
