// Plain painting of the client area: a background, the page's title, and the live page's and setup
// page's texts where the panels will be. The themed painter replaces this routine.
#include "ui/win32/paint.h"

#include <string>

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

void Line(HDC dc, const std::wstring& text, RECT r, UINT align) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

std::wstring TextOf(HWND control) {
  if (control == nullptr) return std::wstring();
  wchar_t text[129] = {};
  GetWindowTextW(control, text, 129);
  return text;
}

}  // namespace

void PaintWindow(HDC dc) {
  RECT client{};
  GetClientRect(g_controls.window, &client);
  const int R = client.right;
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  Line(dc, PageTitle(g_window.page), {15, 2, R - 15, 20}, DT_CENTER);
  const std::wstring* caches = g_window.textCaches;
  if (IsLivePage(g_window.page) && g_window.snapshot.status != ShowStatus::PREPARED) {
    Line(dc, caches[0], {15, 83, R - 15, 108}, DT_CENTER);
    Line(dc, caches[1], {15, 118, R - 15, 150}, DT_CENTER);
    Line(dc, L"Show Time: " + caches[2], {15, 164, R - 15, 194}, DT_CENTER);
    Line(dc, caches[5], {15, 201, R - 15, 226}, DT_CENTER);
  } else if (IsLivePage(g_window.page)) {
    Line(dc, g_window.autoStartBanner, {15, 79, R - 15, 105}, DT_LEFT);
  } else if (g_window.page == Page::SETLIST_SETUP) {
    Line(dc, TextOf(g_controls.songsLabel), {33, 115, R - 33, 139}, DT_LEFT);
    Line(dc, TextOf(g_controls.musicTimeLabel), {33, 143, R - 33, 167}, DT_LEFT);
    Line(dc, TextOf(g_controls.exceedLabel), {33, 171, R - 33, 195}, DT_CENTER);
    Line(dc, L"SETLIST", {15, 204, R - 15, 232}, DT_LEFT);
  }
}
