// Plain drawing of the owner-drawn controls: buttons show their caption and state, list rows their
// texts in system colours. The themed look replaces these routines.
#include "ui/win32/owner_draw.h"

#include <cstdint>
#include <optional>
#include <string>

#include "ui/interface_state.h"
#include "ui/practise_texts.h"
#include "ui/text_format.h"
#include "ui/win32/row_records.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"

namespace {

constexpr int kSetlistRowHeight = 48;

bool IsToggle(int id) { return id == kIdPreCount4 || id == kIdPreCount8 || id == kIdLoop; }

void DrawTextIn(HDC dc, const std::wstring& text, RECT r, UINT format) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void DrawButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool on = IsToggle(static_cast<int>(item.CtlID)) && ToggleIsOn(item.hwndItem);
  FillRect(dc, &r, GetSysColorBrush(on ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  DrawEdge(dc, &r, pressed || on ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  wchar_t caption[256] = {};
  GetWindowTextW(item.hwndItem, caption, 256);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  if (pressed) OffsetRect(&r, 0, 1);
  DrawTextIn(dc, caption, r, DT_CENTER);
}

std::wstring Number(std::uint64_t n) { return Utf8ToWide(FormatRowNumber(n)); }

void FillRow(const DRAWITEMSTRUCT& item) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

void DrawLiveRow(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return;
  FillRow(item);
  const RowRecord* row = RowRecordOf(item.hwndItem, static_cast<int>(item.itemID));
  if (row == nullptr) return;
  const RECT& r = item.rcItem;
  if (row->isPause) {
    DrawTextIn(item.hDC, Utf8ToWide(kPauseRowText), {r.left + 8, r.top, r.right - 8, r.bottom}, DT_CENTER);
    return;
  }
  if (row->played && (item.itemState & ODS_SELECTED) == 0)
    SetTextColor(item.hDC, GetSysColor(COLOR_GRAYTEXT));
  DrawTextIn(item.hDC, Number(row->number), {r.left + 8, r.top, r.left + 48, r.bottom}, DT_LEFT);
  const std::wstring title = (row->autoStart ? L"\u21B3 " : L"") + row->title;
  DrawTextIn(item.hDC, title, {r.left + 56, r.top, r.right - 82, r.bottom}, DT_LEFT | DT_END_ELLIPSIS);
  DrawTextIn(item.hDC, row->duration, {r.right - 74, r.top, r.right - 10, r.bottom}, DT_RIGHT);
  if (row->played) {
    const int middle = (r.top + r.bottom) / 2;
    MoveToEx(item.hDC, r.left + 7, middle, nullptr);
    LineTo(item.hDC, r.right - 7, middle);
  }
}

void DrawRowButton(HDC dc, int left, const RECT& row, const wchar_t* caption, bool on) {
  RECT b{left, row.top + 8, left + 34, row.bottom - 8};
  FillRect(dc, &b, GetSysColorBrush(on ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  DrawEdge(dc, &b, on ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextIn(dc, caption, b, DT_CENTER);
}

void DrawSetupRow(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return;
  FillRow(item);
  const RowRecord* row = RowRecordOf(item.hwndItem, static_cast<int>(item.itemID));
  if (row == nullptr) return;
  const RECT& r = item.rcItem;
  const bool withA = !row->isPause && row->autoStartAllowed;
  const int x = r.right - (withA ? 148 : 110);
  if (row->isPause) {
    DrawTextIn(item.hDC, Utf8ToWide(kPauseRowText), {r.left + 12, r.top, x - 8, r.bottom}, DT_LEFT);
  } else {
    DrawTextIn(item.hDC, Number(row->number), {r.left + 7, r.top, r.left + 45, r.bottom}, DT_CENTER);
    DrawTextIn(item.hDC, row->title, {r.left + 45, r.top, x - 93, r.bottom}, DT_LEFT | DT_END_ELLIPSIS);
    DrawTextIn(item.hDC, row->duration, {x - 89, r.top, x - 7, r.bottom}, DT_CENTER);
  }
  int left = x - 7;
  if (withA) {
    DrawRowButton(item.hDC, left, r, L"A", row->autoStart);
    left += 38;
  }
  for (const wchar_t* caption : {L"\u2191", L"\u2193", L"\u00D7"}) {
    DrawRowButton(item.hDC, left, r, caption, false);
    left += 38;
  }
}

void DrawTrackRow(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return;
  const std::optional<TrackRowData> track =
      ComposeTrackRow(g_window.trackRows, static_cast<int>(item.itemID));
  if (!track) return;
  const RECT& r = item.rcItem;
  FillRect(item.hDC, &r, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(track->primary ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  DrawTextIn(item.hDC, Utf8ToWide(track->name),
             {r.left + 8 + track->nameIndent, r.top, r.right - 88, r.bottom}, DT_LEFT | DT_END_ELLIPSIS);
  const struct {
    int left, right;
    const char* letter;
    bool on;
  } flags[] = {{r.right - 76, r.right - 44, kMuteCaption, track->muted},
               {r.right - 40, r.right - 8, kSoloCaption, track->soloed}};
  for (const auto& f : flags) {
    RECT b{f.left, r.top + 4, f.right, r.bottom - 4};
    FillRect(item.hDC, &b, GetSysColorBrush(f.on ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    DrawEdge(item.hDC, &b, f.on ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    SetTextColor(item.hDC, GetSysColor(f.on ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    DrawTextIn(item.hDC, Utf8ToWide(f.letter), b, DT_CENTER);
  }
}

}  // namespace

void DrawOwnerItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType == ODT_BUTTON) {
    DrawButton(item);
  } else if (item.CtlType == ODT_LISTBOX) {
    if (item.hwndItem == g_controls.tracksList)
      DrawTrackRow(item);
    else if (item.CtlID == kIdLiveSetlist)
      DrawLiveRow(item);
    else if (item.CtlID == kIdSetupSetlist)
      DrawSetupRow(item);
  }
}

bool MeasureOwnerItem(MEASUREITEMSTRUCT& item) {
  if (item.CtlType != ODT_LISTBOX || (item.CtlID != kIdLiveSetlist && item.CtlID != kIdSetupSetlist))
    return false;
  item.itemHeight = kSetlistRowHeight;
  return true;
}
