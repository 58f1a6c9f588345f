#include "ui/win32/label_fit.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "ui/win32/owner_draw.h"
#include "ui/win32/window_state.h"

namespace {

// Owner-drawn buttons draw their caption centred between rounded borders (and a toggle's ring), so their
// text keeps this far from either side.
constexpr int kButtonTextMargin = 6;
// Smaller than this a label is no longer read on a stage; it is drawn at this size whatever is left.
constexpr int kSmallestHeight = 9;

enum class LabelKind { None, Static, OwnerDrawnButton, CheckBox };

LabelKind KindOf(HWND control) {
  wchar_t className[16] = {};
  if (GetClassNameW(control, className, 16) == 0) return LabelKind::None;
  if (lstrcmpiW(className, L"Static") == 0) return LabelKind::Static;
  const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  if (lstrcmpiW(className, L"Button") != 0) return LabelKind::None;
  switch (style & BS_TYPEMASK) {
    case BS_OWNERDRAW:
      return LabelKind::OwnerDrawnButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return LabelKind::CheckBox;
    default:
      return LabelKind::None;
  }
}

// How much of the control's width its caption cannot use.
int TextInset(LabelKind kind) {
  switch (kind) {
    case LabelKind::OwnerDrawnButton:
      return 2 * kButtonTextMargin;
    case LabelKind::CheckBox:
      return kCheckBoxTextLeft;
    default:
      return 0;
  }
}

std::wstring TextOf(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return text;
}

// The width of `text` on one line in `font` (the DC's own font when null), prefixes taken as the
// controls take them.
int TextWidth(HWND control, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(control);
  if (dc == nullptr) return 0;
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return r.right - r.left;
}

HFONT SmallerFont(FitState& fit, HFONT given, const LOGFONTW& face, int height) {
  HFONT& font = fit.smallerFonts[{given, height}];
  if (font == nullptr) {
    LOGFONTW smaller = face;
    smaller.lfHeight = face.lfHeight < 0 ? -height : height;
    smaller.lfWidth = 0;
    font = CreateFontIndirectW(&smaller);
  }
  return font;
}

// The font the window gave `control`: remembered when it is first fitted, as its font may be a smaller one
// since.
HFONT GivenFont(FitState& fit, HWND control) {
  const auto known = fit.givenFonts.find(control);
  if (known != fit.givenFonts.end()) return known->second;
  HFONT given = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  fit.givenFonts[control] = given;
  return given;
}

}  // namespace

void FitLabel(WindowState& w, HWND control) {
  if (control == nullptr) return;
  const LabelKind kind = KindOf(control);
  if (kind == LabelKind::None) return;
  RECT client{};
  GetClientRect(control, &client);
  const int room = client.right - TextInset(kind);
  if (room <= 0) return;
  const std::wstring text = TextOf(control);
  const HFONT given = GivenFont(w.fit, control);

  HFONT chosen = given;
  if (!text.empty() && TextWidth(control, given, text) > room) {
    // A control without a font of its own draws in the system font.
    LOGFONTW face{};
    HGDIOBJ source = given != nullptr ? static_cast<HGDIOBJ>(given) : GetStockObject(SYSTEM_FONT);
    if (GetObjectW(source, sizeof face, &face) == sizeof face) {
      for (int height = std::abs(face.lfHeight) - 1; height >= kSmallestHeight; --height) {
        HFONT smaller = SmallerFont(w.fit, given, face, height);
        if (smaller == nullptr) break;
        chosen = smaller;
        if (TextWidth(control, smaller, text) <= room) break;
      }
    }
  }
  if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != chosen)
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
}

void FitShownLabels(WindowState& w, HWND window) {
  if (window == nullptr) return;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0) FitLabel(w, child);
}

void ReleaseFittedFonts(WindowState& w) {
  for (auto& entry : w.fit.smallerFonts)
    if (entry.second != nullptr) DeleteObject(entry.second);
  w.fit = FitState{};
}
