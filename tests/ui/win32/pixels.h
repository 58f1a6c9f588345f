// What the tests ask of a canvas holding what the window painted, and how they get one owner-drawn
// item of the real window painted into it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/win32/canvas.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_fixture.h"

// A colour as the tests print it: "(r,g,b)".
inline std::string Rgb(COLORREF c) {
  return "(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
         std::to_string(GetBValue(c)) + ")";
}
inline std::string RgbAt(const Canvas& canvas, int x, int y) { return Rgb(canvas.At(x, y)); }

// How many pixels inside `r` have exactly `colour`.
inline int CountOf(const Canvas& canvas, const RECT& r, COLORREF colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (canvas.At(x, y) == colour) ++n;
  return n;
}

// The leftmost column inside `r` holding a pixel other than `background`; -1 when there is none.
inline int LeftmostOther(const Canvas& canvas, const RECT& r, COLORREF background) {
  for (int x = r.left; x < r.right; ++x)
    for (int y = r.top; y < r.bottom; ++y)
      if (canvas.At(x, y) != background) return x;
  return -1;
}

// Asks the window to draw one owner-drawn item of `control` (a button, or row `item` of a list) into the
// canvas at its top left, in `state` (ODS_SELECTED, ODS_DISABLED, ...), as the system asks it.
inline void DrawItemInto(Canvas& canvas, HWND control, int item, UINT state) {
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  DRAWITEMSTRUCT d{};
  d.CtlType = lstrcmpiW(className, L"Button") == 0 ? ODT_BUTTON : ODT_LISTBOX;
  d.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  d.itemID = static_cast<UINT>(item);
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = state;
  d.hwndItem = control;
  d.hDC = canvas.dc();
  d.rcItem = RECT{0, 0, canvas.width(), canvas.height()};
  if (d.CtlType == ODT_LISTBOX)
    d.itemData = static_cast<ULONG_PTR>(SendMessageW(control, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  SendMessageW(Controls().window, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

// The contrast ratio of two colours, 1 to 21, from their relative luminance as the web's accessibility
// guidelines define it.
inline double ContrastRatio(COLORREF a, COLORREF b) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto luminance = [&](COLORREF c) {
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text inside `r` against `background`: that of the pixel that stands out most (the
// glyphs' cores carry the text colour itself; their smoothed edges lie between).
inline double TextContrast(const Canvas& canvas, const RECT& r, COLORREF background) {
  double best = 1.0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) best = std::max(best, ContrastRatio(canvas.At(x, y), background));
  return best;
}

inline SIZE ClientSizeOf(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  return SIZE{r.right, r.bottom};
}
