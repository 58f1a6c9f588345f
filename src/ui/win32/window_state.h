// Everything one window keeps: its handles and fonts, the texts it last showed, its pictures, the fonts
// its labels were fitted with, its lists' clicks under way, its brushes, its DPI and the keys' focus. Made
// by the show/hide action with the window and destroyed with it; it is given the state it shows.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "ui/win32/label_fit.h"
#include "ui/win32/list_input.h"
#include "ui/win32/pictures.h"
#include "ui/win32/window_controls.h"

class AppState;
class InterfaceWindow;

// What the per-tick refresh last acted on; the first tick after a window appears always acts.
struct RefreshMemory {
  static constexpr int kNeverIndex = -999999;
  int status = -1;
  int page = -1;
  int currentIndex = kNeverIndex;
  bool playing = false;
  int scrolledIndex = kNeverIndex;
};

struct WindowState {
  WindowState(AppState& shown, InterfaceWindow& keeper, int dpiForTests)
      : app(shown), owner(keeper), testDpi(dpiForTests) {}
  // Deletes what the window's drawing made: its brushes and pictures.
  ~WindowState();
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;

  AppState& app;
  InterfaceWindow& owner;
  const int testDpi;  // 0: the system's DPI

  WindowControls controls;
  // Last texts pushed for status, song, clock, time signature, BPM and delay: a text is sent to its
  // control only when it changed. A new window or a new live page starts with none.
  std::wstring textCaches[6];
  int aboutScroll = 0;
  int aboutScrollMax = 0;
  RefreshMemory refresh;

  WindowPictures pictures;
  FitState fit;
  ListInput setupInput;
  ListInput tracksInput;
  WNDPROC liveListPrevious = nullptr;
  // Asked for on every control repaint, so each colour's brush is made once and kept with the window.
  std::map<COLORREF, HBRUSH> brushes;

  // The DPI the window is laid out for.
  int dpi = 96;
  // The control the keys last focused; the focus mark shows only while it still has the focus.
  HWND keyFocus = nullptr;
  // A relayout under way hides every control for a moment: the focus is settled after it.
  int layoutDepth = 0;
};

// The state of our window `window` (or of the window a child belongs to), kept in its user data; null
// before it is bound and after it went.
inline WindowState* StateOf(HWND window) {
  return window != nullptr ? reinterpret_cast<WindowState*>(GetWindowLongPtrA(window, GWLP_USERDATA))
                           : nullptr;
}
