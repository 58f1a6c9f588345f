// The window procedure: binding to the window's state, and the messages the window handles.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "ui/win32/dpi.h"
#include "ui/win32/owner_draw.h"
#include "ui/win32/paint.h"
#include "ui/win32/pictures.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

LONG WorkAreaHeight(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return LONG_MAX;
  return monitor.rcWork.bottom - monitor.rcWork.top;
}

LRESULT HandleMessage(WindowState& w, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Made on another monitor than the system's first, the window takes that monitor's DPI at once; it
      // is never taller than that monitor's work area.
      SetWindowDpi(w, SystemDpiFor(w, window));
      SetWindowPos(window, nullptr, 0, 0, Scaled(w, kWindowWidth),
                   std::min<LONG>(Scaled(w, kWindowHeight), WorkAreaHeight(window)),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      CreateChildControls(w, window);
      LayoutPage(w);
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: fonts, size and places follow it.
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      if (SetWindowDpi(w, HIWORD(wParam))) {
        RenewWindowFonts(w);
        ApplySetlistRowHeights(w);
      }
      SetWindowPos(window, nullptr, suggested->left, suggested->top, Scaled(w, kWindowWidth),
                   std::min<LONG>(Scaled(w, kWindowHeight), WorkAreaHeight(window)),
                   SWP_NOZORDER | SWP_NOACTIVATE);
      LayoutPage(w);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_SIZE:
      LayoutPage(w);
      return 0;
    case WM_GETMINMAXINFO: {
      MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // Fixed, at the window's DPI; never taller than the screen it is on (the lists give way).
      const POINT size{Scaled(w, kWindowWidth),
                       std::min<LONG>(Scaled(w, kWindowHeight), WorkAreaHeight(window))};
      info->ptMinTrackSize = size;
      info->ptMaxTrackSize = size;
      return 0;
    }
    case WM_CLOSE:
      // The close box only hides: the show goes on and the window keeps its state.
      ShowWindow(window, SW_HIDE);
      return 0;
    case WM_DESTROY: {
      // A minimised window's own rectangle is the icon's; the place it comes back to is the normal one
      // (given in work-area coordinates, which differ from the screen's only beside a taskbar).
      RECT outer{};
      WINDOWPLACEMENT placement{};
      placement.length = sizeof placement;
      if (!IsIconic(window) && GetWindowRect(window, &outer))
        w.owner.KeepPlace(outer.left, outer.top);
      else if (GetWindowPlacement(window, &placement))
        w.owner.KeepPlace(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
      ReleaseChildControls(w);
      return 0;
    }
    case WM_NCDESTROY:
      // The last message: the window's state goes with it.
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      w.owner.WindowGone();
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      PaintWindow(w, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the painter fills the background itself
    case WM_DRAWITEM:
      DrawOwnerItem(w, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_MEASUREITEM:
      if (MeasureOwnerItem(w, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      LRESULT brush = 0;
      if (AnswerControlColour(w, message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                              brush))
        return brush;
      break;
    }
    case WM_MOUSEWHEEL:
      if (HandleAboutWheel(w, wParam)) return 0;
      break;
    case WM_COMMAND:
      HandleCommand(w, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_SETLIST_ROW_ACTION:
      HandleRowAction(w, LOWORD(wParam), HIWORD(wParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK GigboltWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* state = static_cast<WindowState*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    if (state != nullptr) state->controls.window = window;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Messages before the binding (and after an unbound creation) get the default handling.
  WindowState* state = StateOf(window);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return HandleMessage(*state, window, message, wParam, lParam);
}
