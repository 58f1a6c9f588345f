// The window's DPI and the one scale every place, size and font of the window follows: the layout and the
// painters are written for 96 DPI, and Scaled turns those figures into the window's pixels.
#pragma once

#include <windows.h>

struct WindowState;

// The DPI the window is laid out for.
int WindowDpi(WindowState& w);
// The DPI of `window`'s monitor as the system gives it (the system's DPI where it has no per-monitor
// one); a DPI the window's state was made with for tests stands in for it.
int SystemDpiFor(const WindowState& w, HWND window);
// Makes `dpi` the window's; returns true when it changed.
bool SetWindowDpi(WindowState& w, int dpi);

// A 96-DPI figure in the window's pixels, and back.
inline int Scaled(WindowState& w, int logical) { return MulDiv(logical, WindowDpi(w), 96); }
inline int Unscaled(WindowState& w, int pixels) { return MulDiv(pixels, 96, WindowDpi(w)); }
RECT Scaled(WindowState& w, const RECT& logical);
RECT Unscaled(WindowState& w, const RECT& pixels);

// While alive, `dc` takes 96-DPI coordinates (and font heights) and draws them at the window's DPI.
class LogicalUnits {
 public:
  LogicalUnits(WindowState& w, HDC dc);
  ~LogicalUnits();
  LogicalUnits(const LogicalUnits&) = delete;
  LogicalUnits& operator=(const LogicalUnits&) = delete;

 private:
  HDC dc_;
  int previousMode_;
  SIZE previousWindow_{};
  SIZE previousViewport_{};
};
