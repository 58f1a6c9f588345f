// Owner-drawn buttons and list rows (WM_DRAWITEM, WM_MEASUREITEM) in the window's dark theme.
#pragma once

#include <windows.h>

#include <string>

struct WindowState;

// Routes an owner-drawn item to its painter by control type and list.
void DrawOwnerItem(WindowState& w, const DRAWITEMSTRUCT& item);
// True when the item's size was answered (the two setlist lists' rows, 48 pixels at 96 DPI).
bool MeasureOwnerItem(WindowState& w, MEASUREITEMSTRUCT& item);
// The two setlist lists' rows at the window's DPI now (after it changed; creation measures them).
void ApplySetlistRowHeights(WindowState& w);

// Push buttons: coloured by what they do, dimmed when disabled, lit while pressed, ringed when a toggle
// is on.
void DrawOwnerButton(WindowState& w, const DRAWITEMSTRUCT& item);
// List rows are painted in 96-DPI units (the item's DC maps them to the window's DPI). The list's own font
// is made for the window's pixels, so a row selects its 96-DPI twin, for as long as this lives.
class ListRowFont {
 public:
  ListRowFont(WindowState& w, HDC dc, HWND list);
  ~ListRowFont();
  ListRowFont(const ListRowFont&) = delete;
  ListRowFont& operator=(const ListRowFont&) = delete;

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A row of the live setlist: number, title, duration; the current row lit, played songs struck through.
void DrawLiveRow(WindowState& w, const DRAWITEMSTRUCT& item);
// A row of the setup setlist with its in-row buttons ("A", "↑", "↓", "×").
void DrawSetupRow(WindowState& w, const DRAWITEMSTRUCT& item);
// The colours of one small in-row button.
struct RowButtonLook {
  COLORREF fill;
  COLORREF border;
  COLORREF text;
};
// One small in-row button (the setup list's, a track's mute and solo): filled, outlined with rounded
// corners, its caption centred.
void DrawRowButton(HDC dc, const RECT& rect, const std::wstring& caption, const RowButtonLook& look);
// A row of the sound-check track list: the name indented by its folder level, then mute and solo.
void DrawTrackRow(WindowState& w, const DRAWITEMSTRUCT& item);

// Gives an option check box the dark look: subclasses it with CheckBoxProc, keeping the previous procedure
// in the box's user data. Installed after the box's check state and font are set.
void InstallCheckBoxProc(HWND box);
// Where an option check box's caption starts: the box and the gap after it come first.
constexpr int kCheckBoxTextLeft = 30;
