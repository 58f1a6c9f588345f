// Clicks inside list rows: the setup list's in-row buttons and the track list's mute and solo areas. A
// press and a release on the same button of the same row make one click; a double click makes one.
#pragma once

#include <windows.h>

struct WindowState;

// An in-row button: its row and which of the row's buttons; button < 0 is none.
struct RowButton {
  int row = -1;
  int button = -1;
};

inline bool operator==(const RowButton& a, const RowButton& b) {
  return a.row == b.row && a.button == b.button;
}

// One subclassed list: the procedure it had, where its buttons are, what a click on one does, and the
// button a press went down on (none while no click is under way).
struct ListInput {
  WNDPROC previous = nullptr;
  RowButton (*hit)(WindowState& w, HWND list, LPARAM point) = nullptr;
  void (*act)(HWND list, RowButton button) = nullptr;
  RowButton pressed;
};

// Subclasses the lists right after they are created.
void InstallListInput(WindowState& w, HWND setupList, HWND tracksList);
// The live list: while no song may be chosen (a song plays), a click only gives it the focus and the
// arrow and page keys scroll it; the wheel and the scroll bar scroll it as ever.
void InstallLiveListInput(WindowState& w, HWND liveList);
// Scrolls a list by the rows a navigation key moves (arrows one, page keys a page, Home and End to the
// ends) without touching its selection; false for any other key.
bool ScrollListByKey(HWND list, WPARAM key);

// The in-row button of the setup list at x, for a row of that kind in a list of
// `width` pixels: the action (0..3), -1 outside the strip, -2 in a gap between two buttons.
int SetupRowActionAt(int x, int width, bool hasAutoStartButton);
