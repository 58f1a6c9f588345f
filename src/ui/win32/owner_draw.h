// Owner-drawn buttons and list rows (WM_DRAWITEM, WM_MEASUREITEM) in the window's dark theme.
#pragma once

#include <windows.h>

// Routes an owner-drawn item to its painter by control type and list.
void DrawOwnerItem(const DRAWITEMSTRUCT& item);
// True when the item's size was answered (the two setlist lists' 48-pixel rows).
bool MeasureOwnerItem(MEASUREITEMSTRUCT& item);

// Push buttons: coloured by what they do, dimmed when disabled, lit while pressed, ringed when a toggle
// is on.
void DrawOwnerButton(const DRAWITEMSTRUCT& item);
// A row of the live setlist: number, title, duration; the current row lit, played songs struck through.
void DrawLiveRow(const DRAWITEMSTRUCT& item);
// A row of the setup setlist with its in-row buttons ("A", "↑", "↓", "×").
void DrawSetupRow(const DRAWITEMSTRUCT& item);
// One in-row button; the remove style is reddish.
void DrawRowButton(HDC dc, const RECT& rect, const wchar_t* caption, bool removeStyle);
// A row of the sound-check track list: the name indented by its folder level, then mute and solo.
void DrawTrackRow(const DRAWITEMSTRUCT& item);

// Gives an option check box the dark look: subclasses it with CheckBoxProc, keeping the previous procedure
// in the box's user data. Installed after the box's check state and font are set.
void InstallCheckBoxProc(HWND box);
