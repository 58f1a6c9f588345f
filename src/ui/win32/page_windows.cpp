// The window's part of each page change; the state has already moved to the new page.
#include <windows.h>

#include "ui/win32/control_table.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

void ParkLiveGroup() {
  for (HWND h : LiveGroupControls()) ParkControl(h);
}

// Window and children at once, so the old page does not linger behind the new one.
void RedrawNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

void EnterLiveWindow(HWND window) {
  const WindowControls& c = Controls();
  HideControlsOfPages(PageBit(Page::MODE_SELECT) | PageBit(Page::SETLIST_SETUP) | PageBit(Page::PRACTISE));
  ShowAll({c.exitLiveButton, c.startShowButton, c.endShowButton});
  RefreshLiveList();
  UpdateButtonLabels();
  LayoutPage();
  UpdateLiveTexts();
  RedrawNow(window);
}

}  // namespace

void WindowEnterPage(Page page) {
  HWND window = Controls().window;
  if (window == nullptr) return;
  const WindowControls& c = Controls();
  switch (page) {
    case Page::MODE_SELECT:
      ParkLiveGroup();
      ParkControl(c.exitLiveButton);
      LayoutPage();
      RedrawNow(window);
      break;
    case Page::LIVE:
    case Page::FINISHED:
      // The live texts are pushed afresh on the new page.
      if (page == Page::LIVE) ForgetTextCaches();
      EnterLiveWindow(window);
      break;
    case Page::SETLIST_SETUP:
      ParkControl(c.liveModeButton);
      ParkControl(c.practiseModeButton);
      ParkControl(c.exitPractiseButton);
      ParkLiveGroup();
      SyncAutoStartControls();
      RefreshSetupPage();
      LayoutPage();
      RedrawNow(window);
      break;
    case Page::PRACTISE:
      ParkLiveGroup();
      ParkControl(c.exitLiveButton);
      RefreshPractiseChoices();
      LayoutPage();
      RedrawNow(window);
      break;
    case Page::OPTIONS:
      SyncOptionChecks();
      LayoutPage();
      RedrawNow(window);
      break;
    case Page::ABOUT:
      // The About page opens scrolled to the top.
      ForgetAboutScroll();
      LayoutPage();
      InvalidateRect(window, nullptr, TRUE);
      break;
    case Page::SOUND_CHECK:
      RefreshPractiseChoices();
      RefreshTrackList();
      SelectNearestRate(c.rateCombo, 1.0);
      LayoutPage();
      RedrawNow(window);
      break;
  }
}
