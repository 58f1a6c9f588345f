#include "ui/win32/keyboard.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

bool IsOurs(WindowState& w, HWND control) {
  HWND window = w.controls.window;
  return window != nullptr && control != nullptr && (control == window || IsChild(window, control));
}

bool Usable(HWND control) {
  return control != nullptr && IsWindowVisible(control) && IsWindowEnabled(control);
}

bool HasClass(HWND control, const wchar_t* name) {
  wchar_t className[32] = {};
  if (control == nullptr || GetClassNameW(control, className, 32) == 0) return false;
  return lstrcmpiW(className, name) == 0;
}

bool IsButton(HWND control) { return HasClass(control, L"Button"); }
bool IsList(HWND control) { return HasClass(control, L"ListBox"); }
bool IsChooser(HWND control) { return HasClass(control, L"ComboBox"); }

// The focusable children in reading order: line by line from the top, left to right on a line. Controls
// whose tops lie within a few pixels share a line.
std::vector<HWND> FocusOrder(WindowState& w) {
  struct Placed {
    HWND control;
    RECT rect;
  };
  std::vector<Placed> placed;
  for (HWND child = GetWindow(w.controls.window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!Usable(child) || !(IsButton(child) || IsList(child) || IsChooser(child))) continue;
    RECT r{};
    GetWindowRect(child, &r);
    placed.push_back({child, r});
  }
  constexpr int kSameLine = 8;
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    if (std::abs(a.rect.top - b.rect.top) > kSameLine) return a.rect.top < b.rect.top;
    return a.rect.left < b.rect.left;
  });
  std::vector<HWND> order;
  for (const Placed& p : placed) order.push_back(p.control);
  return order;
}

// The control that holds the focus: a chooser's own edit or list counts as the chooser.
HWND FocusedControl(WindowState& w) {
  HWND focus = GetFocus();
  if (focus != nullptr && focus != w.controls.window && IsChooser(GetParent(focus))) return GetParent(focus);
  return focus;
}

// A chooser's ring lies just outside it, on the window.
RECT RingAround(WindowState& w, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, w.controls.window, reinterpret_cast<POINT*>(&r), 2);
  InflateRect(&r, 3, 3);
  return r;
}

void GiveKeyFocus(WindowState& w, HWND control) {
  HWND before = w.keyFocus;
  w.keyFocus = control;
  if (control != nullptr) SetFocus(control);
  // The marks are drawn with the controls (a chooser's by the window around it): the one that lost it
  // and the one that got it repaint.
  for (HWND c : {before, control}) {
    if (c == nullptr || !IsOurs(w, c)) continue;
    InvalidateRect(c, nullptr, FALSE);
    if (IsChooser(c)) {
      const RECT ring = RingAround(w, c);
      InvalidateRect(w.controls.window, &ring, FALSE);
    }
  }
}

void MoveFocus(WindowState& w, bool backwards) {
  const std::vector<HWND> order = FocusOrder(w);
  if (order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), FocusedControl(w));
  const int n = static_cast<int>(order.size());
  int next = backwards ? n - 1 : 0;
  if (at != order.end()) {
    const int i = static_cast<int>(at - order.begin());
    next = backwards ? (i + n - 1) % n : (i + 1) % n;
  }
  GiveKeyFocus(w, order[static_cast<std::size_t>(next)]);
}

// The button Escape presses on each page: the one that leaves it.
HWND PageExitButton(WindowState& w) {
  const WindowControls& c = w.controls;
  switch (w.app.ui.page) {
    case Page::LIVE:
    case Page::FINISHED:
      return c.exitLiveButton;
    case Page::SETLIST_SETUP:
      return c.backToLiveButton;
    case Page::PRACTISE:
      return c.exitPractiseButton;
    case Page::SOUND_CHECK:
      return c.soundCheckExitButton;
    case Page::OPTIONS:
      return c.exitOptionsButton;
    case Page::ABOUT:
      return c.aboutBackButton;
    case Page::MODE_SELECT:
      break;
  }
  return nullptr;
}

// A press of a button as a click gives it: a check box changes its check first.
void Press(WindowState& w, HWND button) {
  const LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
  if (type == BS_AUTOCHECKBOX) {
    SendMessageW(button, BM_CLICK, 0, 0);
    return;
  }
  SendMessageW(w.controls.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

bool IsNavigationKey(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return true;
    default:
      return false;
  }
}

// Where a key goes, and (with `perform`, on its key-down) what the window does with it. `character`:
// `key` is a character message's character, not a virtual key; Tab, Enter, Escape and Space are the
// same number either way.
int Decide(WindowState& w, WPARAM key, bool character, bool perform) {
  HWND focus = FocusedControl(w);
  // An open drop-down list takes every key: arrows, Enter and Escape pick or close it.
  if (IsChooser(focus) && SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0) != 0) return kKeyToWindow;
  // The window's own system keys: Alt+F4 closes (hides) it, Alt+Space opens its system menu.
  if (GetKeyState(VK_MENU) < 0 && (key == VK_F4 || key == VK_SPACE)) return kKeyToWindow;
  if (key == VK_TAB) {
    if (perform) MoveFocus(w, GetKeyState(VK_SHIFT) < 0);
    return kKeyEaten;
  }
  if (key == VK_ESCAPE) {
    HWND exit = PageExitButton(w);
    if (!Usable(exit)) return kKeyToWindow;
    if (perform) Press(w, exit);
    return kKeyEaten;
  }
  if ((key == VK_RETURN || key == VK_SPACE) && IsButton(focus) && ShowsKeyFocus(w, focus)) {
    if (perform) Press(w, focus);
    return kKeyEaten;
  }
  // Enter in the live list plays the song it points at, as its button below does.
  if (key == VK_RETURN && focus != nullptr && focus == w.controls.liveSetlistList &&
      Usable(w.controls.playSelectedButton)) {
    if (perform) Press(w, w.controls.playSelectedButton);
    return kKeyEaten;
  }
  // Ctrl+Z on the setup page is the page's UNDO; with nothing to undo it does nothing (the host's own
  // undo is not the page's business).
  if (!character && key == 'Z' && GetKeyState(VK_CONTROL) < 0 && w.app.ui.page == Page::SETLIST_SETUP) {
    if (perform && Usable(w.controls.undoRemoveButton)) Press(w, w.controls.undoRemoveButton);
    return kKeyEaten;
  }
  if (character && key == 0x1A && w.app.ui.page == Page::SETLIST_SETUP) return kKeyEaten;  // its Ctrl+Z
  if (!character && IsNavigationKey(key) && (IsList(focus) || IsChooser(focus))) return kKeyToWindow;
  // A chooser picks entries by their first letters.
  if (IsChooser(focus) && key != VK_SPACE && key != VK_RETURN) return kKeyToWindow;
  return kKeyToHostShortcuts;
}

}  // namespace

int TranslateWindowKey(HostMessage* msg, accelerator_register_t* self) {
  const auto* owner = self != nullptr ? static_cast<const InterfaceWindow*>(self->user) : nullptr;
  if (msg == nullptr || owner == nullptr || owner->State() == nullptr) return kKeyNotOurs;
  WindowState& w = *owner->State();
  if (!IsOurs(w, msg->hwnd)) return kKeyNotOurs;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return Decide(w, msg->wParam, false, true);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return Decide(w, msg->wParam, false, false);
    case WM_CHAR:
    case WM_SYSCHAR:
      return Decide(w, msg->wParam, true, false);
    default:
      return kKeyToWindow;
  }
}

bool ShowsKeyFocus(WindowState& w, HWND control) {
  return control != nullptr && control == KeyFocusedControl(w) && GetFocus() == control;
}

HWND KeyFocusedControl(WindowState& w) { return w.keyFocus; }

void ForgetKeyFocus(WindowState& w) {
  {
    w.keyFocus = nullptr;
    w.layoutDepth = 0;
  }
}

void PaintKeyFocusRing(WindowState& w, HDC dc) {
  HWND focus = KeyFocusedControl(w);
  if (!IsChooser(focus) || !ShowsKeyFocus(w, focus) || !IsWindowVisible(focus)) return;
  const RECT ring = RingAround(w, focus);
  theme::RoundOutline(dc, ring, theme::kFocusMark, theme::kFocusMarkWidth, 6);
}

HWND FocusBeforeLayout(WindowState& w) {
  ++w.layoutDepth;
  HWND focus = FocusedControl(w);
  return IsOurs(w, focus) && focus != w.controls.window ? focus : nullptr;
}

void FocusAfterLayout(WindowState& w, HWND before) {
  if (w.layoutDepth > 0) --w.layoutDepth;
  if (w.layoutDepth > 0) return;
  if (before != nullptr && Usable(before) && FocusedControl(w) != before) SetFocus(before);
  KeepKeyFocus(w);
}

void KeepKeyFocus(WindowState& w) {
  HWND window = w.controls.window;
  HWND keyFocus = w.keyFocus;
  if (keyFocus == nullptr || window == nullptr || w.layoutDepth > 0 || GetActiveWindow() != window) return;
  HWND focus = FocusedControl(w);
  if (focus != nullptr && focus != window && focus != keyFocus) return;  // a click moved it
  if (Usable(keyFocus)) {
    if (focus != keyFocus) SetFocus(keyFocus);
    return;
  }
  // The keys go on from the page's list where it has one, so a show runs from the keyboard: after START
  // SHOW the arrows are in the setlist at once, not on END SHOW.
  for (HWND list : {w.controls.liveSetlistList, w.controls.setupSetlistList, w.controls.markersList,
                    w.controls.tracksList}) {
    if (Usable(list)) {
      GiveKeyFocus(w, list);
      return;
    }
  }
  const std::vector<HWND> order = FocusOrder(w);
  if (!order.empty()) GiveKeyFocus(w, order.front());
}
