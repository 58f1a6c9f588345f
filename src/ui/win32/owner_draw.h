// Owner-drawn buttons and list rows (WM_DRAWITEM, WM_MEASUREITEM).
#pragma once

#include <windows.h>

void DrawOwnerItem(const DRAWITEMSTRUCT& item);
// True when the item's size was answered (the two setlist lists' 48-pixel rows).
bool MeasureOwnerItem(MEASUREITEMSTRUCT& item);
