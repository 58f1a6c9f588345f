// The module loaded into the stand-in host with its real window open, and the few ways a test reads
// and drives that window: control places read back from the window, commands sent as the controls
// send them, and message boxes caught and closed while they are up.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "module/module_state.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/app_access.h"
#include "support/host_fixture.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

// Under Wine on a display without a window manager, taking a managed window off the screen waits two
// seconds for a manager that never answers. Test windows are left unmanaged: the setting is made before
// the display driver reads it at the first window and taken away again when the program ends, so no
// other program of the prefix sees it. Windows has no such key.
constexpr char kWineDriverKey[] = "Software\\Wine\\X11 Driver";
inline void ForgetUnmanagedSetting() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kWineDriverKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, "Managed");
  RegCloseKey(key);
}
inline bool LeaveTestWindowsUnmanaged() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kWineDriverKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const char value[] = "N";
  const bool set = RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                  sizeof value) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (set) std::atexit(ForgetUnmanagedSetting);
  return set;
}
inline const bool kTestWindowsUnmanaged = LeaveTestWindowsUnmanaged();

// The loaded module's window, as the module's own steps reach it.
inline InterfaceWindow& TheWindow() { return LoadedModule()->window; }
inline bool WindowExists() { return LoadedModule() != nullptr && TheWindow().Exists(); }
inline void DestroyInterface() {
  if (LoadedModule() != nullptr) TheWindow().Destroy();
}
inline void RedrawFromState() { TheWindow().RedrawFromState(TheApp()); }
// The open window's own state; null while there is none.
inline WindowState* OpenWindowState() { return LoadedModule() != nullptr ? TheWindow().State() : nullptr; }
// The open window, for the window's own steps a test runs directly.
inline WindowState& Win() { return *OpenWindowState(); }
// The open window's handles; all null while there is none.
inline const WindowControls& Controls() {
  static const WindowControls kNoWindow{};
  const WindowState* state = OpenWindowState();
  return state != nullptr ? state->controls : kNoWindow;
}

using ControlSlot = HWND WindowControls::*;

inline HWND Ctl(ControlSlot slot) { return Controls().*slot; }

inline bool IsChooser(HWND control) {
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  return lstrcmpiW(className, L"ComboBox") == 0;
}

// A control's rectangle in the window's client coordinates. For a drop-down list that is its selection
// field, whose height follows its font.
inline RECT PlacedRect(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, Controls().window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline bool Shown(HWND control) { return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0; }
inline bool Enabled(HWND control) { return IsWindowEnabled(control) != FALSE; }
// An owner-drawn toggle button keeps whether it is on in its user data.
inline bool ToggleOn(HWND button) { return GetWindowLongPtrW(button, GWLP_USERDATA) != 0; }

inline std::wstring TextOf(HWND control) {
  wchar_t text[512] = {};
  GetWindowTextW(control, text, 512);
  return text;
}

inline SIZE ClientSize() {
  RECT r{};
  GetClientRect(Controls().window, &r);
  return SIZE{r.right, r.bottom};
}

// What a control sends its parent.
inline void Notify(HWND control, int code) {
  const int id = GetDlgCtrlID(control);
  SendMessageW(Controls().window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}
inline void Click(HWND button) { Notify(button, BN_CLICKED); }
// Selects a list row as the user does and tells the window.
inline void SelectRow(HWND list, int row) {
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  Notify(list, LBN_SELCHANGE);
}
inline void ChooseEntry(HWND combo, int index) {
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Notify(combo, CBN_SELCHANGE);
}
// Lets the window handle what was posted to this thread.
inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}
inline int Selection(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }
inline int ComboSelection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
inline std::wstring ComboText(HWND combo, int index) {
  wchar_t text[512] = {};
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}
inline LRESULT ComboData(HWND combo, int index) {
  return SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}
inline int ComboCount(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)); }

// A message box the window showed: its caption, its text and whether it bore the warning icon.
struct CaughtMessage {
  std::wstring title;
  std::wstring text;
  bool warningIcon = false;
};

// While alive, every message box that opens on this thread is read and closed with OK. A thread timer
// does it: the box's own modal loop dispatches the timer, so the box is caught while it is up.
class MessageBoxCatcher {
 public:
  MessageBoxCatcher() {
    Caught().clear();
    timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &MessageBoxCatcher::OnTimer);
  }
  ~MessageBoxCatcher() { KillTimer(nullptr, timer_); }
  MessageBoxCatcher(const MessageBoxCatcher&) = delete;
  MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

  const std::vector<CaughtMessage>& Messages() const { return Caught(); }

 private:
  static std::vector<CaughtMessage>& Caught() {
    static std::vector<CaughtMessage> caught;
    return caught;
  }

  static BOOL CALLBACK CloseIfMessageBox(HWND candidate, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(candidate, className, 16);
    if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(candidate)) return TRUE;
    CaughtMessage message;
    message.title = TextOf(candidate);
    wchar_t text[512] = {};
    GetDlgItemTextW(candidate, 0xFFFF, text, 512);  // the box's text is its one id-less static
    message.text = text;
    // The icon's static has id 20 on Windows and 0x440 under Wine.
    HICON icon = nullptr;
    for (int id : {0x14, 0x440})
      if (icon == nullptr)
        icon = reinterpret_cast<HICON>(SendDlgItemMessageW(candidate, id, STM_GETICON, 0, 0));
    message.warningIcon = icon != nullptr && icon == LoadIcon(nullptr, IDI_WARNING);
    Caught().push_back(message);
    SendMessageW(candidate, WM_COMMAND, IDOK, 0);
    return TRUE;
  }

  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &MessageBoxCatcher::CloseIfMessageBox, 0);
  }

  UINT_PTR timer_ = 0;
};

// The module loaded into the stand-in host, no window yet.
class ModuleFixture : public HostFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadModule());
    // The host's first tick: the module takes up the current project.
    Tick();
  }

  void TearDown() override {
    // An unload takes the window with it; a test that left the module loaded closes it here, so the
    // next test starts without one.
    DestroyInterface();
  }

  void ShowHideAction() { ASSERT_TRUE(host.RunAction("Gigbolt_ShowWindow")); }
};

// The same with the window shown by the show/hide action.
class WindowFixture : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    ShowHideAction();
    ASSERT_TRUE(WindowExists());
  }

  // 120 BPM in 4/4, three one-minute songs: "Opener", "Ballad" and "Closer".
  void AddThreeSongs() {
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.Project().AddRegion(1, "Opener", 0.0, 60.0);
    host.Project().AddRegion(2, "Ballad", 60.0, 120.0);
    host.Project().AddRegion(3, "Closer", 120.0, 180.0);
  }
  // The three songs in a setlist of song, pause, song, song.
  void SetlistWithPause() {
    AddThreeSongs();
    ASSERT_TRUE(AddSong(TheShow().setlist, 1));
    ASSERT_TRUE(AddPause(TheShow().setlist));
    ASSERT_TRUE(AddSong(TheShow().setlist, 2));
    ASSERT_TRUE(AddSong(TheShow().setlist, 3));
  }
};

// The window made for the DPI the test is given (the module's next load answers with the system's again),
// at the screen's top left so all of it is on the screen.
class DpiWindowFixture : public ModuleFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    TheWindow().UseDpiForTests(GetParam());
    ShowHideAction();
    ASSERT_TRUE(WindowExists());
    SetWindowPos(Controls().window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
};
