// The mouse as a user moves it: input goes in through the system's input queue (SendInput), so the
// system decides which window gets each message (the one under the pointer, or the one holding the
// capture) and when two clicks make a double click. Places are given in a control's client
// coordinates.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <vector>

#include "ui/win32/window_fixture.h"

// Brings the window to the top of the screen, so the pointer meets its controls and nothing else.
inline void BringWindowToTop() {
  HWND window = Controls().window;
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(window);
  UpdateWindow(window);
  Pump();
}

inline POINT ScreenPoint(HWND control, int x, int y) {
  POINT p{x, y};
  ClientToScreen(control, &p);
  return p;
}

inline INPUT MouseInput(POINT p, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 over the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  input.mi.dx = static_cast<LONG>((p.x * 65536 + width / 2) / width);
  input.mi.dy = static_cast<LONG>((p.y * 65536 + height / 2) / height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
  return input;
}

// Mouse input events at the screen point `p` as the hand makes them, one after the other without waiting
// for the window (flags of each: MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, or 0 for a move); then the
// window handles what they caused.
inline void MouseEvents(POINT p, std::initializer_list<DWORD> events) {
  std::vector<INPUT> inputs;
  for (DWORD flags : events) inputs.push_back(MouseInput(p, flags));
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
  Pump();
}
inline void MouseEvent(POINT p, DWORD flags) { MouseEvents(p, {flags}); }

// The pointer moved onto (x, y) of `control` with no button held.
inline void MoveMouse(HWND control, int x, int y) { MouseEvent(ScreenPoint(control, x, y), 0); }

// A press and a release at (x, y) of `control`; the point must show that control, not another window.
inline void ClickAt(HWND control, int x, int y) {
  const POINT p = ScreenPoint(control, x, y);
  ASSERT_EQ(WindowFromPoint(p), control) << "something covers the point aimed at";
  MouseEvent(p, MOUSEEVENTF_LEFTDOWN);
  MouseEvent(p, MOUSEEVENTF_LEFTUP);
}

// A click in the middle of `control`.
inline void ClickOn(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  ClickAt(control, r.right / 2, r.bottom / 2);
}

// Two clicks at the same point, quicker than the double-click time and than the window.
inline void DoubleClickAt(HWND control, int x, int y) {
  const POINT p = ScreenPoint(control, x, y);
  ASSERT_EQ(WindowFromPoint(p), control) << "something covers the point aimed at";
  MouseEvents(p, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}
