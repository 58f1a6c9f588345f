// The window follows the interface state: what the change flags name is redrawn from the state.
#include <windows.h>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "practise/practise_engine.h"
#include "project/transport.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/show_bookends.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

void RedrawOptions(Page page) {
  const WindowControls& c = g_controls;
  SyncOptionChecks();
  LayoutPage();
  if (page == Page::OPTIONS) {
    for (HWND box : {c.markerNamesCheck, c.timeSigBpmCheck})
      if (box != nullptr) InvalidateRect(box, nullptr, TRUE);
  } else if (IsLivePage(page)) {
    UpdateLiveTexts();
  }
  InvalidateWindow(true);
}

}  // namespace

void RedrawFromState() {
  InterfaceState& ui = TheInterface();
  const ViewChanges changed = ui.changed;
  ui.changed = ViewChanges{};
  if (g_controls.window == nullptr) return;
  if (changed.closeWindow) {
    DestroyInterface();
    return;
  }
  const Page page = ui.page;
  if (changed.page) {
    // The countdown strip is drawn afresh on a live page just entered.
    if (IsLivePage(page)) ui.autoStartBanner.clear();
    WindowEnterPage(page);
  }
  if (changed.liveList) {
    RefreshLiveList();
    InvalidateLiveList(changed.liveListNow);
  }
  if (changed.setupPage) RefreshSetupPage();
  if (changed.exceedWarning) UpdateExceedWarning();
  if (changed.practiseChoices) RefreshPractiseChoices();
  if (changed.practiseSelection) {
    SelectPractiseStartEntry(ui.practiseStartChoice);
    SelectPractiseStopEntry(ui.practiseStopChoice);
  }
  if (changed.rate) SelectRateEntry(NearestRateIndex(ui.practiseRate));
  if (changed.trackList && g_controls.tracksList != nullptr) {
    InvalidateRect(g_controls.tracksList, nullptr, FALSE);
    UpdateWindow(g_controls.tracksList);
  }
  if (changed.optionChecks) RedrawOptions(page);
  if (changed.loopButton) SyncLoopButton();
  if (changed.preCountButtons) SyncPreCountButtons();
  if (changed.autoStartControls) SyncAutoStartControls();
  if (changed.engine) WindowRefreshFromEngine();
  if (changed.practiseStatus)
    UpdatePractiseStatus(HostPlayPosition(), TheApp().practise.active, TheApp().practise.playing);
  if (changed.liveButtons && IsLivePage(ui.page)) LayoutAndRepaint();
  RedrawShowBookends(changed.readyCheck, changed.finishedReport);
  if (changed.notice && IsLivePage(ui.page)) InvalidateWindow(false);
  if (changed.repaint) InvalidateWindow(true);
  KeepKeyFocus();
}
