#include <windows.h>

#include <atomic>

#include "platform/ui_wake.h"

namespace platform {

namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"GigboltUiWake";

std::atomic<HWND> g_window{nullptr};
std::atomic<bool> g_posted{false};
void (*g_perform)() = nullptr;  // user-interface thread only
HINSTANCE g_instance = nullptr;

LRESULT CALLBACK WakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kWakeMessage) return DefWindowProcW(window, message, wParam, lParam);
  // Cleared first: a wake that comes while `perform` runs posts again and is not lost.
  g_posted = false;
  if (g_perform != nullptr) g_perform();
  return 0;
}

// The module's own instance, so the class is the module's and goes with it.
HINSTANCE ModuleInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&WakeProc), &module);
  return module;
}

}  // namespace

bool StartUiWake(void (*perform)()) {
  if (g_window != nullptr) return true;
  g_instance = ModuleInstance();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WakeProc;
  windowClass.hInstance = g_instance;
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  // A message-only window: never shown, never in the window list, only a target for messages.
  HWND window =
      CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, g_instance, nullptr);
  if (window == nullptr) {
    UnregisterClassW(kClassName, g_instance);
    return false;
  }
  g_perform = perform;
  g_posted = false;
  g_window = window;
  return true;
}

void StopUiWake() {
  HWND window = g_window.exchange(nullptr);
  if (window == nullptr) return;
  DestroyWindow(window);
  UnregisterClassW(kClassName, g_instance);
  g_perform = nullptr;
}

void WakeUiThread() {
  HWND window = g_window;
  if (window == nullptr || g_posted.exchange(true)) return;
  if (!PostMessageW(window, kWakeMessage, 0, 0)) g_posted = false;
}

}  // namespace platform
