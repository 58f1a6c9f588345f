#include "ui/win32/row_records.h"

#include <utility>

const RowRecord* RowRecordOf(HWND list, int row) {
  if (list == nullptr || row < 0) return nullptr;
  const LRESULT data = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
  if (data == LB_ERR || data == 0) return nullptr;
  return reinterpret_cast<const RowRecord*>(data);
}

void FreeRowRecords(HWND list) {
  if (list == nullptr) return;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    delete RowRecordOf(list, static_cast<int>(i));
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  }
}

namespace {

// Adds a row with `text` owning `record`; the record is freed when adding fails.
void AddRowWithRecord(HWND list, const wchar_t* text, RowRecord* record) {
  const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  if (index == LB_ERR || index == LB_ERRSPACE ||
      SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(record)) ==
          LB_ERR) {
    delete record;
  }
}

}  // namespace

void ReplaceRowRecords(HWND list, std::vector<RowRecord> records, const wchar_t* text, int selected) {
  // Drawn once when filled, not once per row added (a few hundred rows would otherwise take most of a
  // second). Only a shown list: switching drawing back on shows a window.
  const bool shown = (GetWindowLongPtrW(list, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown) SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  FreeRowRecords(list);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < records.size(); ++i) {
    AddRowWithRecord(list, text, new RowRecord(std::move(records[i])));
    if (static_cast<int>(i) == selected) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  if (!shown) return;
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}
