// Painting of the window's own client area (inside WM_PAINT, between BeginPaint and EndPaint).
#pragma once

#include <windows.h>

void PaintWindow(HDC dc);
