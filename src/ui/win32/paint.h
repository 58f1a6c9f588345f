// Painting of the window's own client area (inside WM_PAINT, between BeginPaint and EndPaint), and the
// colours the window hands its child controls.
#pragma once

#include <windows.h>

struct WindowState;

void PaintWindow(WindowState& w, HDC dc);

// The answer to a WM_CTLCOLOR* message for `control` drawing on `dc`: the brush to return, with the DC's
// text and background set. False when the message gets the default processing.
bool AnswerControlColour(WindowState& w, UINT message, HDC dc, HWND control, LRESULT& brush);
