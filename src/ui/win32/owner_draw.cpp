// Routing of owner-drawn items, and the owner-drawn push buttons.
#include "ui/win32/owner_draw.h"

#include "ui/win32/dpi.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"

namespace {

// In 96-DPI pixels; Scaled turns it into the window's own, so at 144 DPI a row is 72 pixels high.
constexpr int kSetlistRowHeight = 48;

struct ButtonLook {
  COLORREF fill;
  COLORREF border;
  COLORREF text;
};

constexpr COLORREF kGoFill = RGB(46, 122, 62), kGoBorder = RGB(68, 170, 85);
constexpr COLORREF kGoPressedFill = RGB(68, 170, 85), kGoPressedBorder = RGB(100, 205, 115);
constexpr COLORREF kReplayFill = RGB(122, 96, 24), kReplayBorder = RGB(220, 175, 45);
constexpr COLORREF kReplayPressedFill = RGB(220, 175, 45), kReplayPressedBorder = RGB(245, 205, 80);
constexpr COLORREF kStopFill = RGB(122, 41, 41), kStopBorder = RGB(170, 68, 68);
constexpr COLORREF kEndFill = RGB(61, 37, 37), kEndBorder = RGB(136, 68, 68);
constexpr COLORREF kPlainFill = RGB(51, 51, 51), kPlainBorder = RGB(85, 85, 85);
constexpr COLORREF kPressedFill = RGB(0, 170, 254);
constexpr ButtonLook kDisabled{theme::kDisabledFill, theme::kDisabledBorder, theme::kDisabledText};
constexpr COLORREF kToggleRing = RGB(255, 205, 0);

// Only these buttons can get the ring in DrawOwnerButton; their fill and border stay the plain
// ones whether on or off.
bool IsToggle(int id) { return id == kIdPreCount4 || id == kIdPreCount8 || id == kIdLoop; }

// The play-selected button is green while it offers the selected song and gold when it offers to play the
// current song again.
bool OffersSelectedSong(HWND button) {
  // Room for 96 characters and the terminator; a longer caption is cut, and so can't match.
  char caption[97] = {};
  GetWindowTextA(button, caption, 97);
  // The caption itself is the state, compared without regard to case. Whoever rewords the button
  // must change this text too, or it is painted gold even while it offers the selected song.
  return lstrcmpiA(caption, "PLAY SELECTED SONG") == 0;
}

// offersSelected matters for kIdPlaySelected alone. An id without a case of its own gets the plain
// grey look, the toggles among them.
ButtonLook BaseLook(int id, bool offersSelected) {
  switch (id) {
    case kIdStartShow:
    case kIdPlayNext:
    case kIdPractisePlay:
      return {kGoFill, kGoBorder, RGB(255, 255, 255)};
    case kIdEndShow:
      return {kEndFill, kEndBorder, RGB(255, 255, 255)};
    case kIdStop:
    case kIdPractiseStopButton:
      return {kStopFill, kStopBorder, RGB(255, 255, 255)};
    case kIdPlaySelected:
      return offersSelected ? ButtonLook{kGoFill, kGoBorder, RGB(255, 255, 255)}
                            : ButtonLook{kReplayFill, kReplayBorder, RGB(255, 255, 255)};
    default:
      return {kPlainFill, kPlainBorder, RGB(255, 255, 255)};
  }
}

// The play-next and play-selected buttons light up in a brighter shade of their own colour. Any
// other button turns blue and keeps the border of the look it had, so a pressed start button is
// blue with a green edge.
ButtonLook PressedLook(int id, bool offersSelected, const ButtonLook& base) {
  if (id == kIdPlayNext) return {kGoPressedFill, kGoPressedBorder, RGB(0, 0, 0)};
  if (id == kIdPlaySelected)
    return offersSelected ? ButtonLook{kGoPressedFill, kGoPressedBorder, RGB(0, 0, 0)}
                          : ButtonLook{kReplayPressedFill, kReplayPressedBorder, RGB(0, 0, 0)};
  return {kPressedFill, base.border, RGB(0, 0, 0)};
}

}  // namespace

void DrawOwnerButton(WindowState& w, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  const int id = static_cast<int>(item.CtlID);
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  // The caption is read only for the play-selected button; for any other id the test ends at the
  // comparison.
  const bool offersSelected = id == kIdPlaySelected && OffersSelectedSong(item.hwndItem);

  ButtonLook look = BaseLook(id, offersSelected);
  // Disabled is applied before pressed: PressedLook gets the dimmed look as its base, and a button
  // in both states is painted as pressed.
  if (disabled) look = kDisabled;
  if (pressed) look = PressedLook(id, offersSelected, look);

  if (id == kIdPlayNext) {
    // The main button of a show stands out with rounded corners on the window's background.
    theme::Fill(dc, r, theme::kWindowBackground);
    HBRUSH brush = CreateSolidBrush(look.fill);
    {
      // The inner block ends the selection before DeleteObject, since GDI doesn't delete a brush
      // that is still selected into a DC.
      theme::Selected fill(dc, brush);
      RoundRect(dc, r.left, r.top, r.right, r.bottom, 12, 12);
    }
    DeleteObject(brush);
  } else {
    theme::Fill(dc, r, look.fill);
  }
  // Drawn after the fill, which would otherwise cover it. The toggle ring comes later still and
  // lies one pixel further in on each side.
  theme::RoundOutline(dc, r, look.border, 1, 12);
  if (IsToggle(id) && ToggleIsOn(item.hwndItem))
    theme::RoundOutline(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kToggleRing, 3, 12);

  char caption[256] = {};
  const int length = GetWindowTextA(item.hwndItem, caption, 256);
  // Buttons are painted in window pixels, so the control's own font fits as it is; list rows need
  // ListRowFont instead.
  theme::Selected font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look.text);
  RECT text = r;
  // The caption moves down one pixel with the press; the frame stays in place.
  if (pressed) OffsetRect(&text, 0, 1);
  DrawTextA(dc, caption, length, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  if (ShowsKeyFocus(w, item.hwndItem)) theme::DrawFocusMark(dc, r);
}

// On any failure previous_ stays null and the DC keeps the font it had, so the row is still drawn.
// The DC must outlive this object, as the destructor uses it again.
ListRowFont::ListRowFont(WindowState& w, HDC dc, HWND list) : dc_(dc) {
  LOGFONTW shape{};
  HGDIOBJ own = reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0));
  if (own == nullptr || GetObjectW(own, sizeof shape, &shape) == 0) return;
  // The font's height is in window pixels while the DC maps 96-DPI units: at 144 DPI a height of
  // -24 becomes -16, which the mapping enlarges to 24 pixels again.
  shape.lfHeight = Unscaled(w, shape.lfHeight);
  font_ = CreateFontIndirectW(&shape);
  if (font_ != nullptr) previous_ = SelectObject(dc, font_);
}

// The old font goes back first, because a font still selected into a DC can't be deleted.
ListRowFont::~ListRowFont() {
  if (previous_ != nullptr) SelectObject(dc_, previous_);
  if (font_ != nullptr) DeleteObject(font_);
}

void DrawOwnerItem(WindowState& w, const DRAWITEMSTRUCT& item) {
  if (item.CtlType == ODT_BUTTON) {
    DrawOwnerButton(w, item);
  } else if (item.CtlType == ODT_LISTBOX) {
    // The rows are painted in 96-DPI units.
    DRAWITEMSTRUCT row = item;
    // The copy's rectangle and the DC's mapping change together: the row painters and the focus
    // mark below work in 96-DPI units, so units has to live until the end of this branch. Buttons
    // are handled above, in pixels.
    row.rcItem = Unscaled(w, item.rcItem);
    const LogicalUnits units(w, item.hDC);
    // The track list is known by its handle, the two setlists by their control ids. The null test
    // keeps an item without a window from matching a track list that doesn't exist yet.
    if (row.hwndItem != nullptr && row.hwndItem == w.controls.tracksList)
      DrawTrackRow(w, row);
    else if (row.CtlID == kIdLiveSetlist)
      DrawLiveRow(w, row);
    else if (row.CtlID == kIdSetupSetlist)
      DrawSetupRow(w, row);
    // The row the keys are on in a list the keys have focused.
    if ((row.itemState & ODS_FOCUS) != 0 && row.itemID != static_cast<UINT>(-1) &&
        ShowsKeyFocus(w, row.hwndItem))
      theme::DrawFocusMark(row.hDC, row.rcItem);
  }
}

// In a list box whose rows share one height, setting it for index 0 sets it for all rows. A list
// not yet created is skipped.
void ApplySetlistRowHeights(WindowState& w) {
  for (HWND list : {w.controls.liveSetlistList, w.controls.setupSetlistList})
    if (list != nullptr) SendMessageW(list, LB_SETITEMHEIGHT, 0, Scaled(w, kSetlistRowHeight));
}

bool MeasureOwnerItem(WindowState& w, MEASUREITEMSTRUCT& item) {
  if (item.CtlType != ODT_LISTBOX || (item.CtlID != kIdLiveSetlist && item.CtlID != kIdSetupSetlist))
    return false;
  // The same scaled figure as in ApplySetlistRowHeights, so rows measured at creation and rows
  // resized after a DPI change agree.
  item.itemHeight = static_cast<UINT>(Scaled(w, kSetlistRowHeight));
  return true;
}
