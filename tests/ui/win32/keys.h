// Real key presses into the window: the keys go through the system's input queue (SendInput) and the
// message loop offers each key message to the host's key routing first, as the host's own loop does.
#pragma once

#include <windows.h>

#include <vector>

#include "standin/fake_host.h"

// Dispatches what is queued, each key message first offered to `host`'s key routing; returns the
// key-up messages that passed (consumed or dispatched).
inline int PumpAsHost(standin::FakeHost& host) {
  int keyUps = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) ++keyUps;
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST &&
        host.RouteKeyMessage(&msg, msg.message, static_cast<unsigned>(msg.wParam)))
      continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return keyUps;
}

// Presses and releases `key` (with Shift or Control held when asked) and waits until its release went
// through the loop: a generous bound, the queue normally has it at once.
inline bool PressKey(standin::FakeHost& host, WORD key, bool shift = false, bool control = false) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  };
  if (shift) add(VK_SHIFT, false);
  if (control) add(VK_CONTROL, false);
  add(key, false);
  add(key, true);
  if (control) add(VK_CONTROL, true);
  if (shift) add(VK_SHIFT, true);
  if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
    return false;
  const int expected = 1 + (shift ? 1 : 0) + (control ? 1 : 0);
  int seen = 0;
  const DWORD deadline = GetTickCount() + 10000;
  while (seen < expected && GetTickCount() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    seen += PumpAsHost(host);
  }
  PumpAsHost(host);
  return seen >= expected;
}
