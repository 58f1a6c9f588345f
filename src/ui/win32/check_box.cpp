// The two option check boxes of the options page, painted in the dark theme by a subclass.
#include <windows.h>

#include "ui/win32/keyboard.h"
#include "ui/win32/owner_draw.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_state.h"

namespace {

constexpr COLORREF kBoxOutline = RGB(155, 155, 155);
constexpr int kBoxSize = 18;

WNDPROC SavedProc(HWND box) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_USERDATA)); }

LRESULT PassOn(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC saved = SavedProc(box);
  return saved != nullptr ? CallWindowProcW(saved, box, message, wParam, lParam)
                          : DefWindowProcW(box, message, wParam, lParam);
}

void Paint(WindowState& w, HWND box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(box, &ps);
  RECT client{};
  GetClientRect(box, &client);
  theme::Fill(dc, client, theme::kWindowBackground);
  const int top = (client.bottom - kBoxSize) / 2 > 0 ? (client.bottom - kBoxSize) / 2 : 0;
  const RECT square{2, top, 2 + kBoxSize, top + kBoxSize};
  theme::Fill(dc, square, theme::kWindowBackground);
  HBRUSH outline = CreateSolidBrush(kBoxOutline);
  FrameRect(dc, &square, outline);
  DeleteObject(outline);
  if (SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    HPEN pen = CreatePen(PS_SOLID, 2, theme::kCheckBoxText);
    {
      theme::Selected usePen(dc, pen);
      MoveToEx(dc, 6, top + 9, nullptr);
      LineTo(dc, 10, top + 13);
      LineTo(dc, 17, top + 5);
    }
    DeleteObject(pen);
  }
  wchar_t caption[513] = {};
  GetWindowTextW(box, caption, 513);
  theme::Selected font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
  theme::DrawTextLine(dc, caption, {kCheckBoxTextLeft, client.top, client.right, client.bottom},
                      theme::kCheckBoxText, DT_LEFT);
  // The focus mark rings the caption, clear of the box.
  if (ShowsKeyFocus(w, box))
    theme::DrawFocusMark(dc, {kCheckBoxTextLeft - 8, client.top, client.right, client.bottom});
  EndPaint(box, &ps);
}

// The system's button procedure paints a check box straight away when its state, focus or text changes
// (a press and a click arrive as BM_SETSTATE and BM_SETCHECK); the box is painted again in its own look
// right after.
bool RepaintsItself(UINT message) {
  switch (message) {
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK CheckBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY: {
      const LRESULT result = PassOn(box, message, wParam, lParam);
      SetWindowLongPtrW(box, GWLP_USERDATA, 0);
      return result;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      // The box belongs to the window, whose state its paint reads.
      if (WindowState* w = StateOf(GetParent(box))) {
        Paint(*w, box);
        return 0;
      }
      break;
    default:
      break;
  }
  const LRESULT result = PassOn(box, message, wParam, lParam);
  if (RepaintsItself(message)) InvalidateRect(box, nullptr, FALSE);
  return result;
}

}  // namespace

void InstallCheckBoxProc(HWND box) {
  if (box == nullptr) return;
  // The saved procedure is in place before the first message reaches the subclass.
  SetWindowLongPtrW(box, GWLP_USERDATA, GetWindowLongPtrW(box, GWLP_WNDPROC));
  SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CheckBoxProc));
}
