// The window under a user's mouse: clicks on the lists' in-row buttons go in through the system's
// input queue, so double clicks and the mouse capture behave as they do under a hand. A double click acts
// once on the row it was aimed at, the list stays where it was scrolled, and the next click after an
// in-row button reaches whatever it was aimed at.
#include <gtest/gtest.h>

#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/setlist_text.h"
#include "ui/win32/mouse.h"
#include "ui/win32/row_geometry.h"
#include "ui/win32/window_fixture.h"

namespace {

constexpr int kSetupRowHeight = 48;
constexpr int kSongs = 150;

int TopIndex(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); }

class SetupListUnderTheMouse : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    std::string songs;
    for (int i = 1; i <= kSongs; ++i) {
      host.Project().AddRegion(i, "Song " + std::to_string(i), 60.0 * i, 60.0 * i + 50);
      songs += (i > 1 ? " " : "") + std::to_string(i);
    }
    TheShow().setlist = SetlistFrom(songs);
    EnterSetupPage(TheApp());
    RedrawFromState();
    BringWindowToTop();
    list_ = Controls().setupSetlistList;
    RECT client{};
    GetClientRect(list_, &client);
    width_ = client.right;
  }
  // The middle of the in-row button `fromRight` pixels left of the row's right edge, on the visible
  // row `shown` (0 is the top one in view).
  POINT Button(int shown, int fromRight) const {
    return POINT{width_ - fromRight, shown * kSetupRowHeight + kSetupRowHeight / 2};
  }
  void ScrollTo(int top) {
    SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    UpdateWindow(list_);
  }

  HWND list_ = nullptr;
  int width_ = 0;
};

// From the row's right edge: "×" covers R-41 .. R-8, "↓" R-79 .. R-46.
constexpr int kRemove = 24;
constexpr int kDown = 62;

TEST_F(SetupListUnderTheMouse, ADoubleClickOnRemoveTakesOutExactlyThatRowAndTheListStaysPut) {
  ScrollTo(70);
  ASSERT_EQ(TopIndex(list_), 70);
  const POINT x = Button(3, kRemove);  // row 73: song 74
  DoubleClickAt(list_, x.x, x.y);

  ASSERT_EQ(TheShow().setlist.items.size(), static_cast<std::size_t>(kSongs - 1));
  for (std::size_t i = 0; i < TheShow().setlist.items.size(); ++i)
    ASSERT_EQ(TheShow().setlist.items[i].regionId, static_cast<int>(i < 73 ? i + 1 : i + 2)) << "row " << i;
  EXPECT_EQ(TopIndex(list_), 70) << "the list jumped";
}

TEST_F(SetupListUnderTheMouse, ADoubleClickOnAnArrowMovesOnce) {
  ScrollTo(40);
  const POINT down = Button(2, kDown);  // row 42: song 43
  DoubleClickAt(list_, down.x, down.y);
  EXPECT_EQ(TheShow().setlist.items[42].regionId, 44);
  EXPECT_EQ(TheShow().setlist.items[43].regionId, 43);
  EXPECT_EQ(TheShow().setlist.items[44].regionId, 45);
  EXPECT_EQ(TopIndex(list_), 40);
}

TEST_F(SetupListUnderTheMouse, APressOnOneButtonReleasedOnAnotherDoesNothing) {
  const POINT remove = ScreenPoint(list_, Button(1, kRemove).x, Button(1, kRemove).y);
  const POINT down = ScreenPoint(list_, Button(1, kDown).x, Button(1, kDown).y);
  const POINT otherRow = ScreenPoint(list_, Button(2, kRemove).x, Button(2, kRemove).y);
  MouseEvent(remove, MOUSEEVENTF_LEFTDOWN);
  MouseEvent(down, MOUSEEVENTF_LEFTUP);
  MouseEvent(remove, MOUSEEVENTF_LEFTDOWN);
  MouseEvent(otherRow, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(TheShow().setlist.items.size(), static_cast<std::size_t>(kSongs));
  EXPECT_EQ(TheShow().setlist.items[1].regionId, 2);
}

TEST_F(SetupListUnderTheMouse, AfterAnArrowTheFirstClickOnAddPauseAddsThePause) {
  const POINT down = Button(0, kDown);
  ClickAt(list_, down.x, down.y);
  ASSERT_EQ(TheShow().setlist.items[1].regionId, 1);
  ClickOn(Controls().addPauseButton);
  ASSERT_EQ(TheShow().setlist.items.size(), static_cast<std::size_t>(kSongs + 1));
  EXPECT_TRUE(TheShow().setlist.items.back().isPause);
}

TEST_F(SetupListUnderTheMouse, MovingTheMouseOverTheListWithoutAButtonChangesNothing) {
  SendMessageW(list_, LB_SETCURSEL, 2, 0);
  for (int shown = 0; shown < 6; ++shown) MoveMouse(list_, width_ / 2, shown * kSetupRowHeight + 10);
  EXPECT_EQ(Selection(list_), 2);

  // Nor after an in-row button: the list let go of the mouse.
  const POINT down = Button(0, kDown);
  ClickAt(list_, down.x, down.y);
  const int selected = Selection(list_);
  for (int shown = 5; shown >= 0; --shown) MoveMouse(list_, width_ / 2, shown * kSetupRowHeight + 10);
  EXPECT_EQ(Selection(list_), selected);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Describe(TheShow().setlist).substr(0, 5), "2 1 3");
}

class TracksUnderTheMouse : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    host.Project().AddRegion(1, "Song", 10.0, 100.0);
    host.Project().AddTrack("Drums");
    host.Project().AddTrack("Bass");
    EnterSoundCheckPage(TheApp());
    RunMs(100);
    BringWindowToTop();
  }
};

TEST_F(TracksUnderTheMouse, AfterAMuteClickAClickOnPlayPlays) {
  HWND list = Controls().tracksList;
  RECT client{};
  GetClientRect(list, &client);
  ClickAt(list, client.right - 60, kTrackRowHeight + kTrackRowHeight / 2);  // row 1's M
  ASSERT_TRUE(TheInterface().trackRows[1].muted);
  ASSERT_TRUE(host.Project().Track(1).mute);
  ASSERT_TRUE(Enabled(Controls().practisePlayButton));
  ClickOn(Controls().practisePlayButton);
  RunMs(100);
  EXPECT_TRUE(host.IsPlaying());
}

TEST_F(TracksUnderTheMouse, ADoubleClickOnSoloActsOnce) {
  HWND list = Controls().tracksList;
  RECT client{};
  GetClientRect(list, &client);
  DoubleClickAt(list, client.right - 24, kTrackRowHeight / 2);  // row 0's S
  EXPECT_TRUE(TheInterface().trackRows[0].soloed);
  EXPECT_NE(host.Project().Track(0).solo, 0);
}

}  // namespace
