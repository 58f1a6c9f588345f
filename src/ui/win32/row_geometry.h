// Where the in-row buttons of the setup list and the track list sit. The painters draw them here and the
// list subclasses take clicks here, so the two can never drift apart.
#pragma once

// The setup list's strip of in-row buttons: 34 pixels wide each with 4 pixels between them, ending 7
// pixels before the row's right edge; rows of songs that may start by themselves have "A" first.
constexpr int kRowButtonWidth = 34;
constexpr int kRowButtonGap = 4;
constexpr int kRowButtonStep = kRowButtonWidth + kRowButtonGap;
constexpr int kRowButtonsEndGap = 7;

constexpr int RowButtonCount(bool hasAutoStartButton) { return hasAutoStartButton ? 4 : 3; }
// From the strip's first button's left edge to its last button's right edge.
constexpr int RowButtonsWidth(bool hasAutoStartButton) {
  return kRowButtonStep * RowButtonCount(hasAutoStartButton) - kRowButtonGap;
}
// The strip's left edge in a row whose right edge is `right`.
constexpr int RowButtonsLeft(int right, bool hasAutoStartButton) {
  return right - kRowButtonsEndGap - RowButtonsWidth(hasAutoStartButton);
}

// The track list's rows, and their mute and solo buttons counted from the row's right edge.
constexpr int kTrackRowHeight = 42;
struct FromRightEdge {
  int left;   // pixels from the right edge to the area's left side
  int right;  // pixels from the right edge to the area's right side
};
constexpr FromRightEdge kMuteArea{76, 44};
constexpr FromRightEdge kSoloArea{40, 8};

// True when x lies in `area` of a row `width` pixels wide.
constexpr bool InArea(const FromRightEdge& area, int x, int width) {
  return x >= width - area.left && x < width - area.right;
}
