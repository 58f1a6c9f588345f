// The rows of the two setlist lists. Each row's record (its item data) holds what it shows; a row without
// one shows only its background.
#include <windows.h>

#include <algorithm>
#include <string>

#include "ui/text_format.h"
#include "ui/win32/owner_draw.h"
#include "ui/win32/row_geometry.h"
#include "ui/win32/row_records.h"
#include "ui/win32/theme.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_state.h"

namespace {

constexpr COLORREF kRowBackground = RGB(21, 21, 21);
constexpr COLORREF kRowLine = RGB(37, 37, 37);

// Live list.
constexpr COLORREF kLiveSelectedRow = RGB(51, 43, 26);
constexpr COLORREF kLiveCurrent = RGB(68, 255, 68);
constexpr COLORREF kLiveText = RGB(170, 170, 170);
constexpr COLORREF kLivePlayedText = RGB(128, 128, 128);
constexpr COLORREF kDuration = RGB(130, 160, 200);
constexpr COLORREF kPlayedDuration = RGB(115, 135, 155);
constexpr COLORREF kStrikeThrough = RGB(150, 150, 150);

// Setup list.
constexpr COLORREF kSetupSelectedRow = RGB(34, 51, 42);
constexpr COLORREF kSetupText = RGB(235, 235, 235);
constexpr COLORREF kSetupNumber = RGB(150, 150, 150);
constexpr COLORREF kAutoStartOnFill = RGB(36, 96, 55);
constexpr COLORREF kAutoStartOnText = RGB(68, 255, 68);
constexpr RowButtonLook kPlainButton{RGB(51, 51, 51), RGB(85, 85, 85), RGB(180, 180, 180)};
constexpr RowButtonLook kRemoveButton{RGB(66, 37, 37), RGB(136, 68, 68), RGB(255, 120, 120)};  // reddish

const RowRecord* RecordOf(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return nullptr;
  return RowRecordOf(item.hwndItem, static_cast<int>(item.itemID));
}

std::wstring Number(std::uint64_t n) { return Utf8ToWide(FormatRowNumber(n)); }

// The setup list's number column, and the least room between a number and the title after it: a number
// of three digits is wider than the column leaves room for, and then the title moves right.
constexpr int kSetupNumberLeft = 7;
constexpr int kSetupNumberRight = 45;
constexpr int kNumberTitleGap = 6;

int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The title; for a song whose region is gone the mark follows it in the warning colour, and the
// title gives way to it, so the mark always shows.
void DrawTitle(HDC dc, const RowRecord& row, const RECT& r, COLORREF colour) {
  if (!row.missing) {
    theme::DrawTextLine(dc, row.title, r, colour, DT_LEFT | DT_END_ELLIPSIS);
    return;
  }
  const std::wstring mark = Utf8ToWide(kMissingSongMark);
  const LONG titleRight =
      std::max(r.left, std::min(r.right - TextWidth(dc, mark), r.left + TextWidth(dc, row.title)));
  theme::DrawTextLine(dc, row.title, {r.left, r.top, titleRight, r.bottom}, colour,
                      DT_LEFT | DT_END_ELLIPSIS);
  theme::DrawTextLine(dc, mark, {titleRight, r.top, r.right, r.bottom}, theme::kWarningText, DT_LEFT);
}

}  // namespace

void DrawLiveRow(WindowState& w, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  theme::Fill(dc, r, selected ? kLiveSelectedRow : kRowBackground);
  if (selected) theme::Fill(dc, {r.left, r.top, r.left + 5, r.bottom}, kLiveCurrent);
  const RowRecord* row = RecordOf(item);
  if (row == nullptr) return;
  const ListRowFont font(w, dc, item.hwndItem);

  if (row->isPause) {
    theme::DrawTextLine(dc, Utf8ToWide(kPauseRowText), {r.left + 8, r.top, r.right - 8, r.bottom},
                        selected ? kLiveCurrent : kLiveText, DT_CENTER);
    return;
  }
  const COLORREF c = selected ? kLiveCurrent : row->played ? kLivePlayedText : kLiveText;
  theme::DrawTextLine(dc, Number(row->number), {r.left + 8, r.top, r.left + 48, r.bottom}, c, DT_LEFT);
  DrawTitle(dc, *row, {r.left + 56, r.top, r.right - 82, r.bottom}, c);
  theme::DrawTextLine(dc, row->duration, {r.right - 74, r.top, r.right - 10, r.bottom},
                      row->played ? kPlayedDuration : kDuration, DT_RIGHT);
  if (row->played) {
    const int middle = (r.top + r.bottom) / 2;
    theme::DrawLine(dc, r.left + 7, middle, r.right - 7, middle, kStrikeThrough, 2);
  }
}

void DrawRowButton(HDC dc, const RECT& rect, const std::wstring& caption, const RowButtonLook& look) {
  theme::Fill(dc, rect, look.fill);
  theme::RoundOutline(dc, rect, look.border, 1, 8);
  theme::DrawTextLine(dc, caption, rect, look.text, DT_CENTER);
}

void DrawSetupRow(WindowState& w, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  theme::Fill(dc, r, kRowBackground);
  if ((item.itemState & ODS_SELECTED) != 0) theme::Fill(dc, r, kSetupSelectedRow);
  const RowRecord* row = RecordOf(item);
  if (row == nullptr) return;
  const ListRowFont font(w, dc, item.hwndItem);

  // Pauses never have the "A" button. The title and duration columns end where the widest strip begins,
  // so the durations stand in one column whether a row has "A" or not.
  const bool withAutoStart = row->autoStartAllowed;
  const int X = r.right - RowButtonsWidth(true);
  if (row->isPause) {
    theme::DrawTextLine(dc, Utf8ToWide(kPauseRowText), {r.left + 12, r.top, X - 8, r.bottom}, kSetupText,
                        DT_LEFT);
  } else {
    const std::wstring number = Number(row->number);
    const RECT column{r.left + kSetupNumberLeft, r.top, r.left + kSetupNumberRight, r.bottom};
    theme::DrawTextLine(dc, number, column, kSetupNumber, DT_CENTER | DT_NOCLIP);
    // The number is centred in its column, so its right end is half its width past the middle.
    const int numberEnd = static_cast<int>(column.left + column.right + TextWidth(dc, number) + 1) / 2;
    const int titleLeft = std::max(static_cast<int>(column.right), numberEnd + kNumberTitleGap);
    DrawTitle(dc, *row, {titleLeft, r.top, X - 93, r.bottom}, kSetupText);
    theme::DrawTextLine(dc, row->duration, {X - 89, r.top, X - 7, r.bottom}, kDuration, DT_CENTER);
  }

  // The strip of buttons: "A" (songs that may start by themselves), then move up, move down and remove.
  int left = RowButtonsLeft(r.right, withAutoStart);
  auto nextButton = [&] {
    const RECT b{left, r.top + 8, left + kRowButtonWidth, r.bottom - 8};
    left += kRowButtonStep;
    return b;
  };
  if (withAutoStart) {
    const RECT a = nextButton();
    DrawRowButton(dc, a, L"A", kPlainButton);
    if (row->autoStart) {
      theme::Fill(dc, a, kAutoStartOnFill);
      theme::DrawTextLine(dc, L"A", a, kAutoStartOnText, DT_CENTER);
    }
  }
  DrawRowButton(dc, nextButton(), L"\u2191", kPlainButton);
  DrawRowButton(dc, nextButton(), L"\u2193", kPlainButton);
  DrawRowButton(dc, nextButton(), L"\u00D7", kRemoveButton);
  theme::DrawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, kRowLine, 1);
}
