// The dark theme: its colours, the painter's fonts, and the few drawing steps every painter shares.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace theme {

constexpr COLORREF kMenuBackground = RGB(0, 0, 0);
constexpr COLORREF kWindowBackground = RGB(26, 26, 26);
constexpr COLORREF kPanelFill = RGB(34, 34, 34);
constexpr COLORREF kPanelBorder = RGB(51, 51, 51);
constexpr COLORREF kPageTitle = RGB(143, 143, 143);
constexpr COLORREF kHeadingText = RGB(235, 235, 235);
constexpr COLORREF kStatusText = RGB(255, 255, 255);
constexpr COLORREF kSongText = RGB(68, 255, 68);
constexpr COLORREF kShowTimeText = RGB(224, 224, 224);
constexpr COLORREF kDelayText = RGB(255, 80, 80);  // a pure red would read at 4.3:1 only
constexpr COLORREF kBannerLabel = RGB(190, 190, 190);
constexpr COLORREF kBannerCountdown = RGB(220, 190, 70);
constexpr COLORREF kSetupText = RGB(220, 220, 220);
constexpr COLORREF kWarningText = RGB(255, 170, 0);
constexpr COLORREF kInputBackground = RGB(21, 21, 21);
constexpr COLORREF kCheckBoxText = RGB(225, 225, 225);
// Every disabled control: owner-drawn buttons and the choosers' selection fields.
constexpr COLORREF kDisabledFill = RGB(42, 42, 42);
constexpr COLORREF kDisabledBorder = RGB(58, 58, 58);
constexpr COLORREF kDisabledText = RGB(150, 150, 150);
// The mark of the control the keys have focused: a ring inside its border (rows: around the row).
constexpr COLORREF kFocusMark = RGB(255, 255, 255);
constexpr int kFocusMarkWidth = 2;

// The painter's fonts, one per use.
enum class Font {
  PageTitle,
  Menu,
  OptionsHeading,
  LiveStatus,
  LiveSong,
  LiveShowTime,
  LiveDelay,
  BannerLabel,
  BannerCountdown,
  SetupHeading,
  SetupSummary,
};

// The face of every text but the page title.
constexpr wchar_t kUiFace[] = L"Segoe UI";

// A new font of `face`: ClearType quality with the default character set, or (clearType false) the plain
// ANSI face at default quality. The caller deletes it.
HFONT MakeFont(const wchar_t* face, int height, int weight, bool clearType);

// A painter font selected into a DC for as long as this lives; deleted afterwards.
class SelectedFont {
 public:
  SelectedFont(HDC dc, Font font);
  ~SelectedFont();
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ previous_;
};

// Any GDI object selected into a DC for as long as this lives; the previous one comes back afterwards.
// The object stays the caller's (a control's font, a stock object).
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~Selected() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Fills a rectangle with a colour (square corners).
void Fill(HDC dc, const RECT& rect, COLORREF colour);
// Outlines a rectangle with a 1-px pen as a rounded rectangle, leaving its inside as it is.
void RoundOutline(HDC dc, const RECT& rect, COLORREF colour, int penWidth, int corner);
// A straight line with a pen of the given width.
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int penWidth);
// One line of text in `colour`, transparent, clipped to `rect` and vertically centred; `align` gives the
// horizontal placement (DT_LEFT, DT_CENTER, DT_RIGHT) and any extra flags such as DT_END_ELLIPSIS.
void DrawTextLine(HDC dc, const std::wstring& text, const RECT& rect, COLORREF colour, UINT align);

// The focus mark inside `rect`.
void DrawFocusMark(HDC dc, const RECT& rect);

// An information panel: filled with the panel colour and outlined with rounded corners.
void DrawPanel(HDC dc, const RECT& rect);

// A solid brush of `colour` for the control-colour answers, made the first time it is asked for and kept
// in `brushes` (the window's) from then on.
HBRUSH ControlBrush(std::map<COLORREF, HBRUSH>& brushes, COLORREF colour);

}  // namespace theme
