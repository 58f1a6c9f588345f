// Labels that fit their controls: a text wider than its control in the font the window gave it is drawn a
// step of font height smaller at a time until it fits, never cut. The fonts are measured as the window
// actually gets them, so a host that stands in another face for the one asked for still shows every label.
#pragma once

#include <windows.h>

#include <map>
#include <utility>

struct WindowState;

// The window's fitted labels: each one's font from the window, and the smaller fonts made for them.
struct FitState {
  std::map<HWND, HFONT> givenFonts;                     // each fitted control's font from the window
  std::map<std::pair<HFONT, int>, HFONT> smallerFonts;  // (given font, height) -> the font made for it
};

// Gives `control` (a static, an owner-drawn button or a check box; any other control is left alone) the
// largest font, no larger than the one the window gave it, in which its text fits its width. Called after its
// place or its text changed; a shorter text gets the larger font back.
void FitLabel(WindowState& w, HWND control);
// The same for every shown child of `window`.
void FitShownLabels(WindowState& w, HWND window);
// Forgets the controls and deletes the smaller fonts; called when the window's children go.
void ReleaseFittedFonts(WindowState& w);
