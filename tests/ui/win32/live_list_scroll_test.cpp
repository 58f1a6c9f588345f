// While a song plays, the live list scrolls through a long set (wheel, scroll bar, keys) and a click or a
// key in it selects nothing: the band can look ahead without touching the show.
#include <gtest/gtest.h>

#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/keys.h"
#include "ui/win32/mouse.h"
#include "ui/win32/window_fixture.h"

namespace {

// Plays the first of thirty songs, then sends keys and mouse input to the live list and checks
// that only the first visible row moves. SetUp must get the show playing and the first row
// selected before a test begins. Each test then sends input, lets the window handle it, reads the
// list through Top and calls ExpectStillOnTheFirstSong, which compares the list, the setlist and
// the playing flag.
class LiveListScrollTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    for (int i = 1; i <= 30; ++i) {
      host.Project().AddRegion(i, "Song " + std::to_string(i), (i - 1) * 200.0, i * 200.0);
      ASSERT_TRUE(AddSong(TheShow().setlist, i));
    }
    Click(Controls().liveModeButton);
    BringWindowToTop();
    Click(Controls().startShowButton);
    RunMs(33);
    ASSERT_TRUE(TheInterface().snapshot.playing);
    list = Controls().liveSetlistList;
    ASSERT_EQ(Selection(list), 0);
  }

  int Top() const { return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); }

  void ExpectStillOnTheFirstSong() {
    EXPECT_EQ(Selection(list), 0);
    EXPECT_EQ(TheShow().setlist.currentIndex, 0);
    EXPECT_TRUE(TheInterface().snapshot.playing);
  }

  HWND list = nullptr;
};

TEST_F(LiveListScrollTest, KeysScrollTheListAndSelectNothing) {
  SetFocus(list);
  RECT client{};
  GetClientRect(list, &client);
  // The division drops a row that is cut off at the bottom, so this counts whole rows only.
  const int visible = client.bottom / static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_LT(2 * visible, 30) << "the set must be longer than two pages";
  // The steps build on each other. With 10 visible rows the top goes 1, 2, 12, 11, 0, 0, 20, 20,
  // 10; the second VK_UP and the last VK_DOWN push against the ends.
  const struct {
    WORD key;
    int top;  // the top row after the key
  } steps[] = {{VK_DOWN, 1},
               {VK_DOWN, 2},
               {VK_NEXT, 2 + visible},
               {VK_UP, 1 + visible},
               {VK_HOME, 0},
               {VK_UP, 0},
               {VK_END, 30 - visible},
               {VK_DOWN, 30 - visible},
               {VK_PRIOR, 30 - 2 * visible}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    ASSERT_TRUE(PressKey(host, step.key));
    RunMs(33);
    PumpAsHost(host);
    EXPECT_EQ(Top(), step.top);
    ExpectStillOnTheFirstSong();
    EXPECT_EQ(GetFocus(), list);
  }
}

TEST_F(LiveListScrollTest, TheWheelScrollsAndAClickSelectsNothing) {
  RECT client{};
  GetClientRect(list, &client);
  MoveMouse(list, client.right / 2, client.bottom / 2);
  INPUT wheel = MouseInput(ScreenPoint(list, client.right / 2, client.bottom / 2), MOUSEEVENTF_WHEEL);
  // A negative delta turns the wheel towards the user, which scrolls down.
  wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
  ASSERT_EQ(SendInput(1, &wheel, sizeof wheel), 1u);
  Pump();
  RunMs(33);
  EXPECT_GT(Top(), 0);
  ExpectStillOnTheFirstSong();
  {
    MessageBoxCatcher catcher;
    ClickAt(list, client.right / 2, client.bottom / 2);
    RunMs(33);
    EXPECT_TRUE(catcher.Messages().empty()) << "a click that selects nothing has nothing to refuse";
  }
  ExpectStillOnTheFirstSong();
  // Rules out a click that pulls the selected first row back into view.
  EXPECT_GT(Top(), 0) << "the click did not scroll back";
}

}  // namespace
