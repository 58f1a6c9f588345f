#include "ui/win32/dpi.h"

namespace {

int g_dpi = 96;
int g_testDpi = 0;

}  // namespace

int WindowDpi() { return g_dpi; }

int SystemDpiFor(HWND window) {
  if (g_testDpi > 0) return g_testDpi;
  // Per-monitor DPI where the system has it (Windows 10 and later); looked up, so older systems load us.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const DpiForWindow forWindow = reinterpret_cast<DpiForWindow>(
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

bool SetWindowDpi(int dpi) {
  if (dpi <= 0 || dpi == g_dpi) return false;
  g_dpi = dpi;
  return true;
}

void UseDpiForTests(int dpi) { g_testDpi = dpi; }

RECT Scaled(const RECT& r) { return {Scaled(r.left), Scaled(r.top), Scaled(r.right), Scaled(r.bottom)}; }
RECT Unscaled(const RECT& r) {
  return {Unscaled(r.left), Unscaled(r.top), Unscaled(r.right), Unscaled(r.bottom)};
}

LogicalUnits::LogicalUnits(HDC dc) : dc_(dc), previousMode_(SetMapMode(dc, MM_ANISOTROPIC)) {
  SetWindowExtEx(dc, 96, 96, &previousWindow_);
  SetViewportExtEx(dc, WindowDpi(), WindowDpi(), &previousViewport_);
}

LogicalUnits::~LogicalUnits() {
  SetViewportExtEx(dc_, previousViewport_.cx, previousViewport_.cy, nullptr);
  SetWindowExtEx(dc_, previousWindow_.cx, previousWindow_.cy, nullptr);
  SetMapMode(dc_, previousMode_);
}
