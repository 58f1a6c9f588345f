/*
 * Creates the GDI objects the painters use and gives them back. Painter fonts live as long as
 * their SelectedFont, and pens and fill brushes only for one drawing call, while the brushes of
 * ControlBrush stay in the caller's map. An object has to be out of the DC before it is deleted,
 * so each selection is undone first.
 */
#include "ui/win32/theme.h"

#include <map>

namespace theme {

namespace {

// The height goes to CreateFontW as a positive number, which means the cell height, not the
// character height.
struct FontFace {
  const wchar_t* name;
  int height;
  int weight;
};

FontFace FaceOf(Font font) {
  switch (font) {
    case Font::PageTitle:
      return {L"Arial", 14, FW_BOLD};
    case Font::Menu:
      return {kUiFace, 24, FW_BOLD};
    case Font::OptionsHeading:
      return {kUiFace, 17, FW_BOLD};
    case Font::LiveStatus:
      return {kUiFace, 22, FW_NORMAL};
    case Font::LiveSong:
      return {kUiFace, 22, FW_BOLD};
    case Font::LiveShowTime:
      return {kUiFace, 16, FW_NORMAL};
    case Font::LiveDelay:
      return {kUiFace, 22, FW_BOLD};
    case Font::BannerLabel:
      return {kUiFace, 18, FW_NORMAL};
    case Font::BannerCountdown:
      return {kUiFace, 18, FW_BOLD};
    case Font::SetupHeading:
      return {kUiFace, 22, FW_NORMAL};
    case Font::SetupSummary:
      return {kUiFace, 16, FW_NORMAL};
  }
  // Reached only by a value that is none of the enumerators.
  return {kUiFace, 16, FW_NORMAL};
}

// Makes a new font on each call, which the caller has to delete.
HFONT PainterFont(Font font) {
  const FontFace face = FaceOf(font);
  // The title keeps the plain ANSI face; every other text is drawn with ClearType.
  return MakeFont(face.name, face.height, face.weight, font != Font::PageTitle);
}

}  // namespace

HFONT MakeFont(const wchar_t* face, int height, int weight, bool clearType) {
  return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE,
                     static_cast<DWORD>(clearType ? DEFAULT_CHARSET : ANSI_CHARSET), OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, static_cast<DWORD>(clearType ? CLEARTYPE_QUALITY : DEFAULT_QUALITY),
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

SelectedFont::SelectedFont(HDC dc, Font font) : dc_(dc), font_(PainterFont(font)), previous_(nullptr) {
  // If the font could not be made, the DC keeps the one it has and the destructor has nothing to
  // undo.
  if (font_ != nullptr) previous_ = SelectObject(dc_, font_);
}

SelectedFont::~SelectedFont() {
  if (previous_ != nullptr) SelectObject(dc_, previous_);
  if (font_ != nullptr) DeleteObject(font_);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  // FillRect leaves out the right and bottom edges, so rectangles that share an edge do not
  // overlap.
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void RoundOutline(HDC dc, const RECT& rect, COLORREF colour, int penWidth, int corner) {
  HPEN pen = CreatePen(PS_SOLID, penWidth, colour);
  {
    // The inner block ends both selections before the pen is deleted. RoundRect also fills with
    // the current brush, so the hollow one keeps the inside untouched; as a stock object it needs
    // no deleting.
    Selected usePen(dc, pen);
    Selected hollow(dc, GetStockObject(HOLLOW_BRUSH));
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, corner, corner);
  }
  DeleteObject(pen);
}

void DrawFocusMark(HDC dc, const RECT& rect) {
  RoundOutline(dc, {rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3}, kFocusMark,
               kFocusMarkWidth, 8);
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int penWidth) {
  HPEN pen = CreatePen(PS_SOLID, penWidth, colour);
  {
    Selected usePen(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  }
  DeleteObject(pen);
}

void DrawTextLine(HDC dc, const std::wstring& text, const RECT& rect, COLORREF colour, UINT align) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  // DrawTextW takes a RECT it may write to, hence the copy. DT_VCENTER works only together with
  // DT_SINGLELINE, and DT_NOPREFIX draws an "&" in a name as it is.
  RECT r = rect;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void DrawPanel(HDC dc, const RECT& rect) {
  // The outline comes second, or the fill would cover it.
  Fill(dc, rect, kPanelFill);
  RoundOutline(dc, rect, kPanelBorder, 1, 12);
}

HBRUSH ControlBrush(std::map<COLORREF, HBRUSH>& brushes, COLORREF colour) {
  // A colour not yet in the map gets a null entry here, which the reference then fills in place.
  // If creating the brush fails, the entry stays null and the next call tries again.
  HBRUSH& brush = brushes[colour];
  if (brush == nullptr) brush = CreateSolidBrush(colour);
  return brush;
}

}  // namespace theme
