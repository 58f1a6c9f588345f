// The rows of the sound-check track list: the track's name indented by its folder level, and its mute and
// solo buttons, whose places are also the list's click areas.
#include <windows.h>

#include <optional>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "ui/practise_texts.h"
#include "ui/win32/owner_draw.h"
#include "ui/win32/row_geometry.h"
#include "ui/win32/theme.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_state.h"

namespace {

struct FlagLook {
  COLORREF onFill;
  COLORREF onBorder;
  COLORREF onText;  // dark on the light gold, which white would not stand out from
};
constexpr FlagLook kMute{RGB(180, 40, 40), RGB(220, 70, 70), RGB(255, 255, 255)};
constexpr FlagLook kSolo{RGB(190, 155, 30), RGB(235, 200, 70), RGB(0, 0, 0)};

void DrawFlagButton(HDC dc, const RECT& rect, const char* letter, bool on, const FlagLook& look) {
  DrawRowButton(dc, rect, Utf8ToWide(letter),
                on ? RowButtonLook{look.onFill, look.onBorder, look.onText}
                   : RowButtonLook{RGB(51, 51, 51), RGB(85, 85, 85), RGB(255, 255, 255)});
}

RECT FlagRect(const RECT& row, const FromRightEdge& area) {
  // The area's left and right are distances from the row's right edge, so left is the larger one:
  // in a row ending at x 500, distances 80 and 48 give x 420 to 452.
  return {row.right - area.left, row.top + 4, row.right - area.right, row.bottom - 4};
}

}  // namespace

void DrawTrackRow(WindowState& w, const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) return;
  const std::optional<TrackRowData> track =
      ComposeTrackRow(w.app.ui.trackRows, static_cast<int>(item.itemID));
  if (!track) return;
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  theme::Fill(dc, r, RGB(21, 21, 21));
  const ListRowFont font(w, dc, item.hwndItem);
  theme::DrawTextLine(dc, Utf8ToWide(track->name),
                      {r.left + 8 + track->nameIndent, r.top, r.right - 88, r.bottom},
                      track->primary ? RGB(255, 255, 255) : RGB(205, 205, 205), DT_LEFT | DT_END_ELLIPSIS);
  DrawFlagButton(dc, FlagRect(r, kMuteArea), kMuteCaption, track->muted, kMute);
  DrawFlagButton(dc, FlagRect(r, kSoloArea), kSoloCaption, track->soloed, kSolo);
  theme::DrawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, RGB(37, 37, 37), 1);
}
