// Clicks inside list rows: the setup list's in-row buttons and the track list's mute and solo areas. A
// press and a release on the same button of the same row make one click; a double click makes one.
#pragma once

#include <windows.h>

// Subclasses the two lists right after they are created.
void InstallListInput(HWND setupList, HWND tracksList);

// The in-row button of the setup list at x, for a row of that kind in a list of
// `width` pixels: the action (0..3), -1 outside the strip, -2 in a gap between two buttons.
int SetupRowActionAt(int x, int width, bool hasAutoStartButton);
