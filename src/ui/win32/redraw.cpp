// The window follows the interface state: what the change flags name is redrawn from the state.
#include <windows.h>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "practise/practise_engine.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/show_bookends.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

// The check marks and the layout are brought up to date before anything is invalidated, so the
// repaint shows the new options.
void RedrawOptions(WindowState& w, Page page) {
  const WindowControls& c = w.controls;
  SyncOptionChecks(w);
  LayoutPage(w);
  if (page == Page::OPTIONS) {
    for (HWND box : {c.markerNamesCheck, c.timeSigBpmCheck})
      if (box != nullptr) InvalidateRect(box, nullptr, TRUE);
  } else if (IsLivePage(page)) {
    UpdateLiveTexts(w);
  }
  InvalidateWindow(w, true);
}

}  // namespace

void InterfaceWindow::RedrawFromState(AppState& app) {
  InterfaceState& ui = app.ui;
  // The flags are copied and cleared before any work, so a change flagged by the calls below waits
  // for the next pass instead of being wiped. They are cleared even when there is no window.
  const ViewChanges changed = ui.changed;
  ui.changed = ViewChanges{};
  if (!Exists()) return;
  // Closing wins over the other flags of this pass: nothing may touch the window state after
  // Destroy.
  if (changed.closeWindow) {
    Destroy();
    return;
  }
  WindowState& w = *window_;
  const Page page = ui.page;
  if (changed.page) {
    // The countdown strip is drawn afresh on a live page just entered.
    if (IsLivePage(page)) ui.autoStartBanner.clear();
    WindowEnterPage(w, page);
  }
  // liveListNow counts only together with liveList.
  if (changed.liveList) {
    RefreshLiveList(w);
    InvalidateLiveList(w, changed.liveListNow);
  }
  if (changed.setupPage) RefreshSetupPage(w);
  if (changed.exceedWarning) UpdateExceedWarning(w);
  if (changed.practiseChoices) RefreshPractiseChoices(w);
  // Comes after RefreshPractiseChoices, which refills both choosers with selections of its own;
  // the other order would lose the entries picked here.
  if (changed.practiseSelection) {
    SelectPractiseStartEntry(w, ui.practiseStartChoice);
    SelectPractiseStopEntry(w, ui.practiseStopChoice);
  }
  if (changed.rate) SelectRateEntry(w, NearestRateIndex(ui.practiseRate));
  // Repaints the rows already in the list without refilling it; UpdateWindow makes the painting
  // happen now rather than with a later message.
  if (changed.trackList && w.controls.tracksList != nullptr) {
    InvalidateRect(w.controls.tracksList, nullptr, FALSE);
    UpdateWindow(w.controls.tracksList);
  }
  if (changed.optionChecks) RedrawOptions(w, page);
  if (changed.loopButton) SyncLoopButton(w);
  if (changed.preCountButtons) SyncPreCountButtons(w);
  if (changed.autoStartControls) SyncAutoStartControls(w);
  if (changed.engine) WindowRefreshFromEngine(w);
  // Follows the refill of the markers list above, which drops the highlight that this call puts
  // back.
  if (changed.practiseStatus)
    UpdatePractiseStatus(w, ui.snapshot.hostPosition, app.practise.active, app.practise.playing);
  if (changed.liveButtons && IsLivePage(ui.page)) LayoutAndRepaint(w);
  // Called on each pass that gets this far, with its two flags handed on rather than tested here.
  RedrawShowBookends(w, changed.readyCheck, changed.finishedReport);
  if (changed.notice && IsLivePage(ui.page)) InvalidateWindow(w, false);
  if (changed.repaint) InvalidateWindow(w, true);
  KeepKeyFocus(w);
}
