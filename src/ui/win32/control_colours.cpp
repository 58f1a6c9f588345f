// The WM_CTLCOLOR* answers: dark inputs and lists, light texts on the statics, see-through statics
// where the window's own painting must show behind them, and the disabled look for disabled choosers.
#include <windows.h>

#include "ui/win32/paint.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_state.h"

namespace {

constexpr COLORREF kEditText = RGB(255, 255, 255);
constexpr COLORREF kListText = RGB(235, 235, 235);
constexpr COLORREF kStaticText = RGB(190, 190, 190);

LRESULT AsResult(HGDIOBJ brush) { return reinterpret_cast<LRESULT>(brush); }

// Statics that stand on the painted panels, or only hold a text the painter draws.
bool SeeThroughStatic(const WindowControls& c, HWND control) {
  for (HWND h : {c.showDurationLabel, c.startTimeLabel, c.hourUnitLabel, c.minuteUnitLabel, c.autoStartLabel,
                 c.songsLabel, c.musicTimeLabel, c.exceedLabel})
    if (h != nullptr && h == control) return true;
  return false;
}

// A drop-down list asks with the static colour message for its selection field while it is disabled, and
// fills that field with the background colour it is given.
bool IsChooser(HWND control) {
  wchar_t className[16] = {};
  return control != nullptr && GetClassNameW(control, className, 16) > 0 &&
         lstrcmpiW(className, L"ComboBox") == 0;
}

}  // namespace

bool AnswerControlColour(WindowState& w, UINT message, HDC dc, HWND control, LRESULT& brush) {
  const WindowControls& c = w.controls;
  switch (message) {
    case WM_CTLCOLOREDIT:
      SetTextColor(dc, kEditText);
      SetBkColor(dc, theme::kInputBackground);
      brush = AsResult(GetStockObject(DKGRAY_BRUSH));
      return true;
    case WM_CTLCOLORLISTBOX:
      SetTextColor(dc, kListText);
      SetBkColor(dc, theme::kInputBackground);
      brush = AsResult(theme::ControlBrush(w.brushes, theme::kInputBackground));
      return true;
    case WM_CTLCOLORBTN:
      if (control != nullptr && control == c.autoStartCheck) {
        SetTextColor(dc, theme::kCheckBoxText);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, theme::kWindowBackground);
        brush = AsResult(theme::ControlBrush(w.brushes, theme::kWindowBackground));
        return true;
      }
      if (control != nullptr && (control == c.markerNamesCheck || control == c.timeSigBpmCheck)) {
        brush = AsResult(GetStockObject(HOLLOW_BRUSH));
        return true;
      }
      return false;
    case WM_CTLCOLORSTATIC:
      if (IsChooser(control)) {
        SetTextColor(dc, theme::kDisabledText);
        SetBkColor(dc, theme::kDisabledFill);
        brush = AsResult(theme::ControlBrush(w.brushes, theme::kDisabledFill));
        return true;
      }
      SetTextColor(dc, kStaticText);
      SetBkMode(dc, TRANSPARENT);
      brush = SeeThroughStatic(c, control) ? AsResult(GetStockObject(HOLLOW_BRUSH))
                                        : AsResult(theme::ControlBrush(w.brushes, theme::kPanelFill));
      return true;
    default:
      return false;
  }
}
