// Plain painting of the client area: a background and the page's title. The themed painter that
// draws the panels and texts of each page replaces this routine.
#include "ui/win32/paint.h"

#include "ui/interface_state.h"
#include "ui/win32/window_controls.h"

namespace {

const wchar_t* PageTitle(Page page) {
  switch (page) {
    case Page::LIVE:
    case Page::FINISHED:
      return L"LIVE MODE";
    case Page::SETLIST_SETUP:
      return L"SHOW SETUP";
    case Page::PRACTISE:
      return L"PRACTISE MODE";
    case Page::OPTIONS:
      return L"OPTIONS";
    case Page::SOUND_CHECK:
      return L"SOUND-CHECK MODE";
    default:
      return L"";
  }
}

}  // namespace

void PaintWindow(HDC dc) {
  RECT client{};
  GetClientRect(g_controls.window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT title{15, 2, client.right - 15, 20};
  DrawTextW(dc, PageTitle(g_window.page), -1, &title, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
