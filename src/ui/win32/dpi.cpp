/*
 * Reads the DPI the system reports, keeps the one the window uses in its state, and converts
 * rectangles and drawing contexts by that stored value; SystemDpiFor only reports, so a new DPI
 * takes effect through SetWindowDpi.
 */
#include "ui/win32/dpi.h"

#include "ui/win32/window_state.h"

int WindowDpi(WindowState& w) { return w.dpi; }

int SystemDpiFor(const WindowState& w, HWND window) {
  if (w.testDpi > 0) return w.testDpi;
  // Per-monitor DPI where the system has it (Windows 10 and later); looked up, so older systems load us.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  const DpiForWindow forWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (window != nullptr && forWindow != nullptr) {
    const UINT dpi = forWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

bool SetWindowDpi(WindowState& w, int dpi) {
  // Refusing zero and negatives keeps Unscaled from dividing by zero.
  if (dpi <= 0 || dpi == w.dpi) return false;
  w.dpi = dpi;
  return true;
}

// Each edge is rounded by itself, so rectangles sharing an edge still meet; at 144 DPI, edges 1
// and 2 become 2 and 3.
RECT Scaled(WindowState& w, const RECT& r) {
  return {Scaled(w, r.left), Scaled(w, r.top), Scaled(w, r.right), Scaled(w, r.bottom)};
}
RECT Unscaled(WindowState& w, const RECT& r) {
  return {Unscaled(w, r.left), Unscaled(w, r.top), Unscaled(w, r.right), Unscaled(w, r.bottom)};
}

LogicalUnits::LogicalUnits(WindowState& w, HDC dc) : dc_(dc), previousMode_(SetMapMode(dc, MM_ANISOTROPIC)) {
  // Extents only take effect in the anisotropic mode set above; at 144 DPI, 10 units span 15
  // pixels.
  SetWindowExtEx(dc, 96, 96, &previousWindow_);
  SetViewportExtEx(dc, WindowDpi(w), WindowDpi(w), &previousViewport_);
}

LogicalUnits::~LogicalUnits() {
  // The extents go back before the mode, since a fixed mode would ignore them.
  SetViewportExtEx(dc_, previousViewport_.cx, previousViewport_.cy, nullptr);
  SetWindowExtEx(dc_, previousWindow_.cx, previousWindow_.cy, nullptr);
  SetMapMode(dc_, previousMode_);
}
