// Creating, showing, hiding and destroying the window, and the small window steps of the seam.
#include <windows.h>

#include <string>

#include "platform/product_names.h"
#include "ui/win32/dpi.h"
#include "ui/win32/pictures.h"
#include "ui/win32/theme.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

constexpr char kClassName[] = GIGBOLT_NAME "Window";
constexpr char kTitle[] = GIGBOLT_STAGE_NAME;

bool EnsureClassRegistered() {
  if (g_windowOnly.classRegistered) return true;
  WNDCLASSA wc{};
  wc.style = 0;
  wc.lpfnWndProc = GigboltWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Whatever the system erases before the painter comes (a control moved, the window shown) is dark,
  // never the system's white.
  wc.hbrBackground = theme::ControlBrush(theme::kWindowBackground);
  wc.lpszClassName = kClassName;
  if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  g_windowOnly.classRegistered = true;
  return true;
}

}  // namespace

void ShowOrToggleWindow() {
  if (HWND window = g_controls.window) {
    // A shown window is hidden; a hidden or minimised one comes back, in front.
    if (IsWindowVisible(window) && !IsIconic(window)) {
      ShowWindow(window, SW_HIDE);
      return;
    }
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    return;
  }
  // The pictures live as long as the GDI+ session: a failed start leaves them null and the window
  // is made all the same.
  StartPictures();
  if (!EnsureClassRegistered()) return;
  ForgetRefreshMemory();
  ForgetTextCaches();
  ForgetAboutScroll();
  // A window made again comes back where the last one was; it is made for the system's DPI (and
  // takes its monitor's in WM_CREATE).
  const WindowOnlyState& kept = g_windowOnly;
  SetWindowDpi(SystemDpiFor(nullptr));
  HWND window = CreateWindowExA(
      WS_EX_APPWINDOW, kClassName, kTitle, WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
      kept.hasPlace ? kept.place.x : CW_USEDEFAULT, kept.hasPlace ? kept.place.y : CW_USEDEFAULT,
      Scaled(kWindowWidth), Scaled(kWindowHeight), nullptr, nullptr, GetModuleHandleA(nullptr), &g_controls);
  if (window == nullptr) {
    g_controls = WindowControls{};
    return;
  }
  ShowWindow(window, SW_SHOW);
  UpdateLiveTexts();
  RefreshSetupPage();
  RefreshPractiseChoices();
  RefreshLiveList();
  UpdateButtonLabels();
}

void DestroyInterface() {
  if (g_controls.window != nullptr) DestroyWindow(g_controls.window);
  g_controls.window = nullptr;
  StopPictures();
}

bool WindowExists() { return g_controls.window != nullptr; }

void ShowRefusal(const Refusal& refusal) {
  if (g_controls.window == nullptr) return;
  const std::wstring wideText = Utf8ToWide(refusal.text);
  const std::wstring wideTitle = Utf8ToWide(refusal.title != nullptr ? refusal.title : "");
  MessageBoxW(g_controls.window, wideText.c_str(), wideTitle.c_str(),
              MB_OK | (refusal.icon == Refusal::Icon::Error ? MB_ICONERROR : MB_ICONWARNING));
}

void InvalidateWindow(bool erase) {
  if (g_controls.window != nullptr) InvalidateRect(g_controls.window, nullptr, erase ? TRUE : FALSE);
}

void LayoutAndRepaint() {
  if (g_controls.window == nullptr) return;
  LayoutPage();
  InvalidateRect(g_controls.window, nullptr, FALSE);
  UpdateWindow(g_controls.window);
}

void InvalidateLiveList(bool update) {
  HWND list = g_controls.liveSetlistList;
  if (list == nullptr) return;
  InvalidateRect(list, nullptr, FALSE);
  if (update) UpdateWindow(list);
}
