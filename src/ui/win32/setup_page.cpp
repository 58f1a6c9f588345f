// The setup page's contents: regions still to add, the setlist rows, and the summary texts.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "ui/setup_texts.h"
#include "ui/win32/dpi.h"
#include "ui/win32/row_records.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

void SetWideText(HWND control, const std::string& text) {
  if (control != nullptr) SetWindowTextW(control, Utf8ToWide(text).c_str());
}

void FillSetupRows(HWND list, const std::vector<SetupRowData>& rows) {
  std::vector<RowRecord> records;
  records.reserve(rows.size());
  for (const SetupRowData& data : rows) {
    RowRecord row;
    row.number = data.number;
    row.regionId = data.regionId;
    row.isPause = data.isPause;
    row.autoStart = data.autoStart;
    row.autoStartAllowed = data.autoStartAllowed;
    row.missing = data.missing;
    row.title = Utf8ToWide(data.title);
    row.duration = Utf8ToWide(data.duration);
    records.push_back(std::move(row));
  }
  // The rows are rebuilt after every edit; the view stays where the user scrolled it (the list keeps the
  // top row within its rows).
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  ReplaceRowRecords(list, std::move(records), L"");
  if (top > 0) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
}

}  // namespace

void RefreshSetupPage(WindowState& w) {
  const WindowControls& c = w.controls;
  if (c.window == nullptr || c.regionCombo == nullptr || c.setupSetlistList == nullptr) return;
  const SetupPageTexts page = CurrentSetupPage(w.app, DurationEntryMinutes());
  FillChooser(c.regionCombo, page.regionChoices, 0);
  FillSetupRows(c.setupSetlistList, page.rows);
  // The duration chooser holds the same entries in the same order.
  if (c.durationCombo != nullptr && page.durationEntry >= 0)
    SendMessageW(c.durationCombo, CB_SETCURSEL, static_cast<WPARAM>(page.durationEntry), 0);
  SetWideText(c.songsLabel, page.songsText);
  if (c.backToLiveButton != nullptr) SetWindowTextW(c.backToLiveButton, L"GO BACK TO LIVE MODE");
  SetWideText(c.musicTimeLabel, page.musicTimeText);
  SetWideText(c.exceedLabel, page.exceedText);
  InvalidateRect(c.window, nullptr, TRUE);
  // The summary panel is repainted before returning.
  const RECT summary = Scaled(w, RECT{0, 82, 560, 180});
  InvalidateRect(c.window, &summary, FALSE);
  UpdateWindow(c.window);
}

void UpdateExceedWarning(WindowState& w) {
  const WindowControls& c = w.controls;
  if (c.window == nullptr || c.exceedLabel == nullptr) return;
  SetWideText(c.exceedLabel, CurrentExceedWarningText(w.app));
  InvalidateRect(c.window, nullptr, TRUE);
}
