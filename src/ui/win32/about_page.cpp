// The About page: the portrait with the introduction beside it, and below them the "HOW TO USE" text
// in a view of its own that scrolls with the mouse wheel and shows where it is with a drawn bar.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "ui/win32/about_texts.h"
#include "ui/win32/pictures.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

constexpr int kLeft = 33;
constexpr int kIntroLeft = 248;
constexpr RECT kPortraitBox{33, 24, 233, 224};
// The version sits under the portrait, inside the gap that always separates the portrait from the
// scrolling view, so it never moves the text.
constexpr int kViewGap = 27;  // between the lower of portrait and introduction, and the view
constexpr RECT kVersionBox{33, 230, 233, 248};
static_assert(kVersionBox.bottom < kPortraitBox.bottom + kViewGap, "the version stays above the view");
constexpr int kWheelStep = 48;
// The scrolling text stops this far left of the view's right edge, clear of the drawn bar.
constexpr int kBarGutter = 8;
constexpr UINT kParagraphFormat = DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kHeadingFormat = DT_SINGLELINE | DT_NOPREFIX;

constexpr COLORREF kParagraphColour = RGB(230, 230, 230);
constexpr COLORREF kHeadingColour = RGB(245, 245, 245);
constexpr COLORREF kVersionColour = RGB(150, 150, 150);
constexpr COLORREF kTrackColour = RGB(45, 45, 45);
constexpr COLORREF kThumbColour = RGB(110, 110, 110);

// The page's three fonts, made for one paint.
struct AboutFonts {
  HFONT paragraph = theme::MakeFont(theme::kUiFace, 13, FW_NORMAL, true);
  HFONT section = theme::MakeFont(theme::kUiFace, 15, FW_BOLD, true);
  HFONT title = theme::MakeFont(theme::kUiFace, 17, FW_BOLD, true);
  AboutFonts() = default;
  AboutFonts(const AboutFonts&) = delete;
  AboutFonts& operator=(const AboutFonts&) = delete;
  ~AboutFonts() {
    for (HFONT font : {paragraph, section, title})
      if (font != nullptr) DeleteObject(font);
  }
};

// Where word-wrapped `text` ends when it starts at `top` between `left` and `right`.
int WrappedBottom(HDC dc, const wchar_t* text, int left, int top, int right) {
  RECT r{left, top, right, top + 10000};
  DrawTextW(dc, text, -1, &r, kParagraphFormat | DT_CALCRECT);
  return r.bottom;
}

// One line or paragraph of the scrolling text; top and bottom count from the view's top, unscrolled.
struct Piece {
  const wchar_t* text;
  HFONT font;
  COLORREF colour;
  UINT format;
  int top;
  int bottom;
};

// Lays the "HOW TO USE" text out from 0 down; returns its pieces and sets `height` to where it ends.
std::vector<Piece> LayOutHowToUse(HDC dc, const AboutFonts& fonts, int right, int& height) {
  std::vector<Piece> pieces;
  int y = 0;
  pieces.push_back({L"HOW TO USE", fonts.title, kHeadingColour, kHeadingFormat, y, y + 36});
  y += 36;
  const std::vector<AboutSection>& sections = HowToUseSections();
  for (std::size_t s = 0; s < sections.size(); ++s) {
    if (s > 0) y += 18;
    pieces.push_back({sections[s].heading, fonts.section, kHeadingColour, kHeadingFormat, y, y + 23});
    y += 23;
    SelectObject(dc, fonts.paragraph);
    for (const AboutParagraph& paragraph : sections[s].paragraphs) {
      const int bottom = WrappedBottom(dc, paragraph.text, kLeft, y, right);
      pieces.push_back({paragraph.text, fonts.paragraph, kParagraphColour, kParagraphFormat, y, bottom});
      y = bottom + paragraph.gap;
    }
  }
  height = y;
  return pieces;
}

// The introduction beside the portrait; returns where its last paragraph ends.
int DrawIntroduction(HDC dc, const AboutFonts& fonts, int right) {
  SelectObject(dc, fonts.paragraph);
  SetTextColor(dc, kParagraphColour);
  int y = kPortraitBox.top;
  int end = y;
  for (const wchar_t* text : AboutIntroduction()) {
    RECT r{kIntroLeft, y, right, WrappedBottom(dc, text, kIntroLeft, y, right)};
    DrawTextW(dc, text, -1, &r, kParagraphFormat);
    end = r.bottom;
    y = end + 4;
  }
  return end;
}

void DrawVersionLine(HDC dc, const AboutFonts& fonts) {
  SelectObject(dc, fonts.paragraph);
  SetTextColor(dc, kVersionColour);
  RECT r = kVersionBox;
  DrawTextW(dc, AboutVersionLine(), -1, &r, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
}

}  // namespace

void PaintAboutPage(WindowState& w, HDC dc, int width, int height) {
  const int right = width - 33;
  const int bottom = height - 62;
  DrawImageFit(dc, w.pictures.portraitImage, kPortraitBox);

  AboutFonts fonts;
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  const int introEnd = DrawIntroduction(dc, fonts, right);
  DrawVersionLine(dc, fonts);

  const int y1 = std::max(introEnd, static_cast<int>(kPortraitBox.bottom)) + kViewGap;
  const int y2 = bottom;
  int content = 0;
  const int textRight = right - kBarGutter;
  const std::vector<Piece> pieces = LayOutHowToUse(dc, fonts, textRight, content);
  const int view = std::max(1, y2 - y1);
  // The limit follows the text and the window; a position past it (a shorter text) moves back to it
  // before anything is drawn, so the view never shows the text scrolled past its end.
  w.aboutScrollMax = std::max(0, content - view);
  w.aboutScroll = std::clamp(w.aboutScroll, 0, w.aboutScrollMax);

  IntersectClipRect(dc, kLeft, y1, right, y2);
  const int origin = y1 - w.aboutScroll;
  for (const Piece& piece : pieces) {
    RECT r{kLeft, origin + piece.top, textRight, origin + piece.bottom};
    if (r.bottom < y1 || r.top > y2) continue;  // wholly outside the view
    SelectObject(dc, piece.font);
    SetTextColor(dc, piece.colour);
    DrawTextW(dc, piece.text, -1, &r, piece.format);
  }
  RestoreDC(dc, saved);  // the clipping, fonts and colours as the caller had them

  if (w.aboutScrollMax > 0) {
    theme::Fill(dc, RECT{right - 5, y1, right - 1, y2}, kTrackColour);
    const int thumb = std::max(24, view * view / std::max(content, view));
    const int offset = static_cast<int>(static_cast<std::int64_t>(std::max(0, view - thumb)) * w.aboutScroll /
                                        w.aboutScrollMax);
    theme::Fill(dc, RECT{right - 5, y1 + offset, right - 1, y1 + offset + thumb}, kThumbColour);
  }
}

bool HandleAboutWheel(WindowState& w, WPARAM wParam) {
  if (w.app.ui.page != Page::ABOUT || w.aboutScrollMax <= 0) return false;
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  if (delta > 0) w.aboutScroll = std::max(0, w.aboutScroll - kWheelStep);
  if (delta < 0) w.aboutScroll = std::min(w.aboutScrollMax, w.aboutScroll + kWheelStep);
  InvalidateWindow(w, true);
  return true;
}
