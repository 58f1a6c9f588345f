// Pictures of what the window paints, taken in memory: a canvas to paint the client area or one
// owner-drawn item into, and the few questions the tests ask of its pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/win32/window_controls.h"

// A colour as the tests print it: "(r,g,b)".
inline std::string Rgb(COLORREF c) {
  return "(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
         std::to_string(GetBValue(c)) + ")";
}

// A 32-bit memory bitmap selected into a memory DC, first filled with a colour no painter uses, so a
// pixel nobody painted stands out.
class Canvas {
 public:
  static constexpr COLORREF kUnpainted = RGB(255, 0, 255);

  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(kUnpainted);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }

  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    GdiFlush();
    const std::uint32_t p = bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  std::string RgbAt(int x, int y) const { return Rgb(At(x, y)); }

  // How many pixels inside `r` have exactly `colour`.
  int Count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (At(x, y) == colour) ++n;
    return n;
  }
  // The leftmost column inside `r` holding a pixel other than `background`; -1 when there is none.
  int LeftmostOther(const RECT& r, COLORREF background) const {
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (At(x, y) != background) return x;
    return -1;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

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
