// The window from the keyboard alone, with real key presses: the focus mark, Tab and Shift+Tab in reading
// order, Enter and Space on the focused control only, Escape as the page's way out, the arrows in the
// lists, and the keys the window does not use reaching the host's own shortcuts (Space = play/stop).
#include "ui/win32/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "support/app_access.h"
#include "ui/win32/keys.h"
#include "ui/win32/owner_draw.h"
#include "ui/win32/window_fixture.h"

namespace {

// The control the keys focused in the open window; null while there is none.
HWND KeyFocused() { return OpenWindowState() != nullptr ? KeyFocusedControl(Win()) : nullptr; }

class KeyboardTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    SetlistWithPause();
    SetForegroundWindow(Controls().window);
    SetFocus(Controls().window);
    PumpAsHost(host);
  }

  bool Key(WORD key, bool shift = false, bool control = false) {
    const bool passed = PressKey(host, key, shift, control);
    Tick();
    PumpAsHost(host);
    return passed;
  }

  // Alt held while F4 is pressed, as the hand does it; true once the window has handled it (it hides, and
  // the releases then go to no window of ours).
  bool PressAltF4() {
    INPUT in[4] = {};
    const WORD keys[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wVk = keys[i];
      in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    if (SendInput(4, in, sizeof(INPUT)) != 4) return false;
    const DWORD deadline = GetTickCount() + 10000;
    while (IsWindowVisible(Controls().window) && GetTickCount() < deadline) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      PumpAsHost(host);
    }
    PumpAsHost(host);
    return !IsWindowVisible(Controls().window);
  }

  // Tabs until `control` has the keys' focus; false when a round through the page never reached it.
  bool TabTo(HWND control) {
    for (int i = 0; i < 40; ++i) {
      if (ShowsKeyFocus(Win(), control)) return true;
      if (!Key(VK_TAB)) return false;
    }
    return ShowsKeyFocus(Win(), control);
  }
};

TEST_F(KeyboardTest, AShowRunsFromTheKeyboardAlone) {
  Click(Controls().liveModeButton);
  ASSERT_EQ(TheInterface().page, Page::LIVE);
  ASSERT_TRUE(TabTo(Controls().startShowButton));
  ASSERT_TRUE(Key(VK_RETURN));
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_TRUE(host.IsPlaying());
  // The keys went on into the setlist, not onto END SHOW.
  EXPECT_TRUE(ShowsKeyFocus(Win(), Controls().liveSetlistList));
  // Space is the host's play/stop: the window hands it over.
  ASSERT_TRUE(Key(VK_SPACE));
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  // Down past the pause to the ballad, one row a press: the relayout after each keeps the focus.
  for (int row : {1, 2}) {
    ASSERT_TRUE(Key(VK_DOWN));
    EXPECT_EQ(Selection(Controls().liveSetlistList), row);
    EXPECT_TRUE(ShowsKeyFocus(Win(), Controls().liveSetlistList));
  }
  ASSERT_TRUE(Key(VK_RETURN));
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_EQ(TheShow().setlist.currentIndex, 2);
  EXPECT_GE(host.PlayPosition(), 60.0);
}

TEST_F(KeyboardTest, TabVisitsEveryControlInReadingOrderAndShiftTabGoesBack) {
  // Each page opened from the one before.
  const struct {
    const char* page;
    HWND WindowControls::*opener;
  } pages[] = {{"menu", nullptr},
               {"options", &WindowControls::optionsButton},
               {"menu again", &WindowControls::exitOptionsButton},
               {"live", &WindowControls::liveModeButton},
               {"setup", &WindowControls::showSetupButton}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    if (p.opener != nullptr) Click(Ctl(p.opener));
    Pump();
    // One round through the page, from wherever the keys are.
    std::vector<HWND> visited;
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(Key(VK_TAB));
      HWND focus = GetFocus();
      ASSERT_TRUE(ShowsKeyFocus(Win(), focus));
      if (!visited.empty() && focus == visited.front()) break;
      visited.push_back(focus);
    }
    ASSERT_GE(visited.size(), 2u);
    // Read from the top left, the round is in reading order.
    auto before = [](HWND x, HWND y) {
      const RECT a = PlacedRect(x);
      const RECT b = PlacedRect(y);
      return b.top > a.top + 8 || (std::abs(b.top - a.top) <= 8 && b.left > a.left);
    };
    std::size_t first = 0;
    for (std::size_t i = 1; i < visited.size(); ++i)
      if (before(visited[i], visited[first])) first = i;
    for (std::size_t k = 1; k < visited.size(); ++k) {
      const std::size_t i = (first + k) % visited.size();
      EXPECT_TRUE(before(visited[(i + visited.size() - 1) % visited.size()], visited[i]))
          << "control " << k << " of the round comes before the one Tab visited ahead of it";
    }
    // Back round the same way: Shift+Tab visits them in reverse.
    ASSERT_TRUE(Key(VK_TAB, true));
    EXPECT_EQ(GetFocus(), visited.back());
    ASSERT_TRUE(Key(VK_TAB, true));
    EXPECT_EQ(GetFocus(), visited[visited.size() - 2]);
  }
}

TEST_F(KeyboardTest, EscapeLeavesAPageWhereItsExitButtonWould) {
  const struct {
    const char* path;
    std::vector<HWND WindowControls::*> clicks;
    Page after;
  } cases[] = {
      {"live", {&WindowControls::liveModeButton}, Page::MODE_SELECT},
      {"setup", {&WindowControls::liveModeButton, &WindowControls::showSetupButton}, Page::LIVE},
      {"practise", {&WindowControls::practiseModeButton}, Page::MODE_SELECT},
      {"sound-check", {&WindowControls::soundCheckButton}, Page::MODE_SELECT},
      {"options", {&WindowControls::optionsButton}, Page::MODE_SELECT},
      {"about", {&WindowControls::aboutButton}, Page::MODE_SELECT},
      {"menu", {}, Page::MODE_SELECT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (auto slot : c.clicks) Click(Ctl(slot));
    ASSERT_TRUE(Key(VK_ESCAPE));
    EXPECT_EQ(TheInterface().page, c.after);
    if (TheInterface().page != Page::MODE_SELECT) Click(Controls().exitLiveButton);
    ASSERT_EQ(TheInterface().page, Page::MODE_SELECT);
  }
}

TEST_F(KeyboardTest, AButtonTheMouseClickedLastIsNotPressedAgainBySpaceOrEnter) {
  Click(Controls().liveModeButton);
  Click(Controls().showSetupButton);
  ASSERT_EQ(TheInterface().page, Page::SETLIST_SETUP);
  const std::size_t entries = TheShow().setlist.items.size();
  // A mouse click leaves the focus on the button it pressed.
  SetFocus(Controls().addPauseButton);
  Click(Controls().addPauseButton);
  ASSERT_EQ(TheShow().setlist.items.size(), entries + 1);
  EXPECT_FALSE(ShowsKeyFocus(Win(), Controls().addPauseButton));
  ASSERT_TRUE(Key(VK_SPACE));
  ASSERT_TRUE(Key(VK_RETURN));
  EXPECT_EQ(TheShow().setlist.items.size(), entries + 1);
  EXPECT_TRUE(host.IsPlaying()) << "Space went to the host's play/stop";
  // Focused by the keys, the same button takes Space and Enter.
  ASSERT_TRUE(TabTo(Controls().addPauseButton));
  ASSERT_TRUE(Key(VK_SPACE));
  ASSERT_TRUE(Key(VK_RETURN));
  EXPECT_EQ(TheShow().setlist.items.size(), entries + 3);
}

// What the window shows at a point of its client area (its children included).
COLORREF WindowPixel(int x, int y) {
  HDC dc = GetDC(Controls().window);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(Controls().window, dc);
  return c;
}

TEST_F(KeyboardTest, TheControlTheKeysAreOnWearsTheMarkAndLosesItWithTheFocus) {
  const struct {
    const char* what;
    std::vector<HWND WindowControls::*> path;  // clicks from the menu to the page
    HWND WindowControls::*control;
    int dx, dy;  // a point of the ring from the control's top left (negative: outside it)
  } cases[] = {
      {"button", {&WindowControls::liveModeButton}, &WindowControls::exitLiveButton, 3, 19},
      {"check box", {&WindowControls::optionsButton}, &WindowControls::markerNamesCheck, 0, 18},
      {"chooser",
       {&WindowControls::liveModeButton, &WindowControls::showSetupButton},
       &WindowControls::durationCombo,
       -3,
       12},
  };
  SetWindowPos(Controls().window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto slot : c.path) Click(Ctl(slot));
    HWND control = Ctl(c.control);
    ASSERT_TRUE(TabTo(control));
    RECT r = PlacedRect(control);
    int x = r.left + c.dx;
    if (c.control == &WindowControls::markerNamesCheck)
      x = r.left + kCheckBoxTextLeft - 8 + 2;  // the caption's
    UpdateWindow(Controls().window);
    UpdateWindow(control);
    EXPECT_EQ(WindowPixel(x, r.top + c.dy), RGB(255, 255, 255));
    ASSERT_TRUE(Key(VK_TAB));
    ASSERT_FALSE(ShowsKeyFocus(Win(), control));
    UpdateWindow(Controls().window);
    UpdateWindow(control);
    EXPECT_NE(WindowPixel(x, r.top + c.dy), RGB(255, 255, 255));
    ASSERT_TRUE(Key(VK_ESCAPE));
    if (TheInterface().page != Page::MODE_SELECT) {
      ASSERT_TRUE(Key(VK_ESCAPE));
    }
    ASSERT_EQ(TheInterface().page, Page::MODE_SELECT);
  }
}

TEST_F(KeyboardTest, AltF4HidesTheWindowAndDoesNotReachTheHost) {
  host.ClearCalls();
  ASSERT_TRUE(PressAltF4());
  EXPECT_FALSE(IsWindowVisible(Controls().window));
  EXPECT_TRUE(WindowExists());
  for (const standin::HostCall& call : host.CallsNamed("MainWindowShortcut"))
    EXPECT_NE(call.args, std::to_string(VK_F4));
}

TEST_F(KeyboardTest, AWindowMadeAgainStartsWithoutTheOldWindowsKeyFocus) {
  ASSERT_TRUE(Key(VK_TAB));
  ASSERT_NE(KeyFocused(), nullptr);
  Click(Controls().hideInterfaceButton);
  ASSERT_FALSE(WindowExists());
  EXPECT_EQ(KeyFocused(), nullptr);
  ShowHideAction();
  ASSERT_TRUE(WindowExists());
  EXPECT_EQ(KeyFocused(), nullptr);
}

TEST_F(KeyboardTest, TheKeyHookIsRegisteredWithTheHostAndWithdrawnAtUnload) {
  ASSERT_EQ(host.KeyHooks().size(), 1u);
  EXPECT_TRUE(host.KeyHooks()[0]->isLocal);
  // A key for another window is none of the module's business.
  MSG elsewhere{};
  elsewhere.hwnd = GetDesktopWindow();
  elsewhere.message = WM_KEYDOWN;
  elsewhere.wParam = VK_SPACE;
  EXPECT_EQ(host.KeyHooks()[0]->translateAccel(&elsewhere, host.KeyHooks()[0]), kKeyNotOurs);
  UnloadModule();
  EXPECT_TRUE(host.KeyHooks().empty());
}

}  // namespace
