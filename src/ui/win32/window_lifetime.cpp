// Creating, showing, hiding and destroying the window, and the small window steps of the seam.
#include <windows.h>

#include <memory>
#include <string>

#include "app/app_state.h"
#include "platform/product_names.h"
#include "ui/win32/dpi.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/pictures.h"
#include "ui/win32/theme.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

constexpr char kClassName[] = GIGBOLT_NAME "Window";
constexpr char kTitle[] = GIGBOLT_STAGE_NAME;

}  // namespace

WindowState::~WindowState() {
  for (auto& entry : brushes)
    if (entry.second != nullptr) DeleteObject(entry.second);
  StopPictures(pictures);
}

InterfaceWindow::InterfaceWindow() : keyHook_{&TranslateWindowKey, true, this} {}

InterfaceWindow::~InterfaceWindow() {
  Destroy();
  // The class names this module's procedure: it goes before the module can be unloaded.
  if (classRegistered_) UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
  if (classBrush_ != nullptr) DeleteObject(static_cast<HBRUSH>(classBrush_));
}

bool InterfaceWindow::EnsureClassRegistered() {
  if (classRegistered_) return true;
  if (classBrush_ == nullptr) classBrush_ = CreateSolidBrush(theme::kWindowBackground);
  WNDCLASSA wc{};
  wc.style = 0;
  wc.lpfnWndProc = GigboltWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Whatever the system erases before the painter comes (a control moved, the window shown) is dark,
  // never the system's white.
  wc.hbrBackground = static_cast<HBRUSH>(classBrush_);
  wc.lpszClassName = kClassName;
  if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  classRegistered_ = true;
  return true;
}

void InterfaceWindow::ShowOrToggle(AppState& app) {
  if (window_ != nullptr && window_->controls.window != nullptr) {
    HWND window = window_->controls.window;
    // A shown window is hidden; a hidden or minimised one comes back, in front.
    if (IsWindowVisible(window) && !IsIconic(window)) {
      ShowWindow(window, SW_HIDE);
      return;
    }
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    return;
  }
  if (!EnsureClassRegistered()) return;
  window_ = std::make_unique<WindowState>(app, *this, testDpi_);
  WindowState& w = *window_;
  // The pictures live as long as the window's GDI+ session: a failed start leaves them null and the
  // window is made all the same.
  StartPictures(w.pictures);
  // A window made again comes back where the last one was; it is made for the system's DPI (and
  // takes its monitor's in WM_CREATE).
  SetWindowDpi(w, SystemDpiFor(w, nullptr));
  HWND window = CreateWindowExA(
      WS_EX_APPWINDOW, kClassName, kTitle, WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
      hasPlace_ ? placeX_ : CW_USEDEFAULT, hasPlace_ ? placeY_ : CW_USEDEFAULT, Scaled(w, kWindowWidth),
      Scaled(w, kWindowHeight), nullptr, nullptr, GetModuleHandleA(nullptr), &w);
  if (window == nullptr) {
    WindowGone();
    return;
  }
  ShowWindow(window, SW_SHOW);
  UpdateLiveTexts(w);
  RefreshSetupPage(w);
  RefreshPractiseChoices(w);
  RefreshLiveList(w);
  UpdateButtonLabels(w);
}

void InterfaceWindow::Destroy() {
  if (window_ == nullptr) return;
  // The window's last message takes its state; a window never made leaves its state here.
  if (HWND window = window_->controls.window) DestroyWindow(window);
  WindowGone();
}

void InterfaceWindow::WindowGone() { window_.reset(); }

bool InterfaceWindow::Exists() const { return window_ != nullptr && window_->controls.window != nullptr; }

void* InterfaceWindow::KeyHook() { return &keyHook_; }

void InterfaceWindow::ShowRefusal(const Refusal& refusal) {
  if (!Exists()) return;
  const std::wstring wideText = Utf8ToWide(refusal.text);
  const std::wstring wideTitle = Utf8ToWide(refusal.title != nullptr ? refusal.title : "");
  MessageBoxW(window_->controls.window, wideText.c_str(), wideTitle.c_str(),
              MB_OK | (refusal.icon == Refusal::Icon::Error ? MB_ICONERROR : MB_ICONWARNING));
}

void InvalidateWindow(WindowState& w, bool erase) {
  if (w.controls.window != nullptr) InvalidateRect(w.controls.window, nullptr, erase ? TRUE : FALSE);
}

void LayoutAndRepaint(WindowState& w) {
  if (w.controls.window == nullptr) return;
  LayoutPage(w);
  InvalidateRect(w.controls.window, nullptr, FALSE);
  UpdateWindow(w.controls.window);
}

void InvalidateLiveList(WindowState& w, bool update) {
  HWND list = w.controls.liveSetlistList;
  if (list == nullptr) return;
  InvalidateRect(list, nullptr, FALSE);
  if (update) UpdateWindow(list);
}
