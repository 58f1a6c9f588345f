// What the tests ask of a canvas holding what the window painted, and how they get one owner-drawn
// item of the real window painted into it.
#pragma once

#include <windows.h>

#include <string>

#include "ui/win32/canvas.h"
#include "ui/win32/window_controls.h"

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
  SendMessageW(g_controls.window, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

inline SIZE ClientSizeOf(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  return SIZE{r.right, r.bottom};
}
