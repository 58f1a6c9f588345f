#include <windows.h>

#include <utility>

#include "platform/ui_wake.h"

namespace platform {

namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"GigboltUiWake";

}  // namespace

// The hidden window's side of the wake: the window's user data is the wake it serves.
struct UiWakeWindow {
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UiWake* wake = reinterpret_cast<UiWake*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != kWakeMessage || wake == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // Cleared first: a wake that comes while `perform` runs posts again and is not lost.
    wake->posted_ = false;
    // A copy: the function may stop the wake it runs for.
    const std::function<void()> perform = wake->perform_;
    if (perform) perform();
    return 0;
  }
};

namespace {

// The module's own instance, so the class is the module's and goes with it.
HINSTANCE ModuleInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&UiWakeWindow::Procedure), &module);
  return module;
}

}  // namespace

UiWake::~UiWake() { Stop(); }

bool UiWake::Start(std::function<void()> perform) {
  if (window_ != nullptr) return true;
  const HINSTANCE instance = ModuleInstance();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &UiWakeWindow::Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  // A message-only window: never shown, never in the window list, only a target for messages.
  HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (window == nullptr) {
    UnregisterClassW(kClassName, instance);
    return false;
  }
  perform_ = std::move(perform);
  posted_ = false;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  window_ = window;
  return true;
}

void UiWake::Stop() {
  HWND window = static_cast<HWND>(window_.exchange(nullptr));
  if (window == nullptr) return;
  DestroyWindow(window);
  // Fails while another wake's window still uses the class; the last one to stop takes it.
  UnregisterClassW(kClassName, ModuleInstance());
  perform_ = nullptr;
}

void UiWake::Wake() {
  HWND window = static_cast<HWND>(window_.load());
  if (window == nullptr || posted_.exchange(true)) return;
  if (!PostMessageW(window, kWakeMessage, 0, 0)) posted_ = false;
}

}  // namespace platform
