// The live page's transport buttons through a whole show, as the real window shows them: before the
// show, while a song plays, after STOP, when the band picks a pause or a song, refused picks during
// playback, and after the show has finished.
#include <gtest/gtest.h>

#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "ui/win32/mouse.h"
#include "ui/win32/window_fixture.h"
#include "ui/win32/window_ops.h"

namespace {

// Shown and enabled state of one control; a hidden control must also be disabled.
struct State {
  bool shown;
  bool enabled;
};
constexpr State kOn{true, true};
constexpr State kOff{true, false};
constexpr State kHidden{false, false};

struct LiveButtons {
  State startShow, endShow, playNext, playSelected, stop, showSetup, exitLive, list;
  const wchar_t* playSelectedText;  // null: not looked at
  int listTop;
};

class LiveButtonsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    SetlistWithPause();
    Click(Controls().liveModeButton);
    ASSERT_EQ(TheInterface().page, Page::LIVE);
  }

  void Expect(const char* stage, const LiveButtons& e) {
    SCOPED_TRACE(stage);
    const WindowControls& c = Controls();
    const struct {
      const char* name;
      HWND control;
      State state;
    } rows[] = {{"START SHOW", c.startShowButton, e.startShow},
                {"END SHOW", c.endShowButton, e.endShow},
                {"PLAY NEXT", c.playNextButton, e.playNext},
                {"PLAY SELECTED", c.playSelectedButton, e.playSelected},
                {"STOP", c.stopButton, e.stop},
                {"SHOW SETUP", c.showSetupButton, e.showSetup},
                {"EXIT LIVE", c.exitLiveButton, e.exitLive},
                {"list", c.liveSetlistList, e.list}};
    for (const auto& row : rows) {
      EXPECT_EQ(Shown(row.control), row.state.shown) << row.name;
      EXPECT_EQ(Enabled(row.control), row.state.enabled) << row.name;
    }
    if (e.playSelectedText != nullptr) {
      EXPECT_EQ(TextOf(c.playSelectedButton), e.playSelectedText);
    }
    EXPECT_EQ(PlacedRect(c.liveSetlistList).top, e.listTop);
  }
};

TEST_F(LiveButtonsTest, ThroughAShow) {
  // Below the ready check's panel, which reads "READY" (the check was read before the songs came).
  Expect("prepared", {kOn, kOff, kHidden, kHidden, kHidden, kOn, kOn, kOn, nullptr, 111});

  Click(Controls().startShowButton);
  RunMs(33);
  ASSERT_TRUE(TheInterface().snapshot.playing);
  {
    SCOPED_TRACE("playing the first song");
    EXPECT_FALSE(Enabled(Controls().startShowButton));
    EXPECT_TRUE(Enabled(Controls().endShowButton));
    EXPECT_TRUE(Shown(Controls().stopButton) && Enabled(Controls().stopButton));
    // Whichever play button is offered, it waits while the song plays.
    EXPECT_NE(Shown(Controls().playNextButton), Shown(Controls().playSelectedButton));
    EXPECT_FALSE(Enabled(Controls().playNextButton));
    EXPECT_FALSE(Enabled(Controls().playSelectedButton));
    EXPECT_FALSE(Enabled(Controls().showSetupButton));
    EXPECT_FALSE(Enabled(Controls().exitLiveButton));
    // The list scrolls while a song plays; its input then selects nothing.
    EXPECT_TRUE(Enabled(Controls().liveSetlistList));
    EXPECT_EQ(PlacedRect(Controls().liveSetlistList).top, 349);
  }

  Click(Controls().stopButton);
  RunMs(33);
  ASSERT_FALSE(TheInterface().snapshot.playing);
  Expect("stopped", {kOff, kOn, kHidden, kOn, kOff, kOff, kOff, kOn, L"RE-PLAY CURRENT SONG", 349});

  SelectRow(Controls().liveSetlistList, 1);
  RunMs(33);
  ASSERT_EQ(TheShow().setlist.currentIndex, 1);
  Expect("a pause picked", {kOff, kOn, kOn, kHidden, kOff, kOff, kOff, kOn, nullptr, 349});

  SelectRow(Controls().liveSetlistList, 3);
  RunMs(33);
  ASSERT_EQ(TheShow().setlist.currentIndex, 3);
  Expect("a song picked", {kOff, kOn, kHidden, kOn, kOff, kOff, kOff, kOn, L"PLAY SELECTED SONG", 349});

  Click(Controls().playSelectedButton);
  RunMs(33);
  ASSERT_TRUE(TheInterface().snapshot.playing);
  Expect("playing the picked song",
         {kOff, kOn, kHidden, kOff, kOn, kOff, kOff, kOn, L"PLAY SELECTED SONG", 349});

  // While a song plays END SHOW asks for a second click.
  Click(Controls().endShowButton);
  RunMs(33);
  Click(Controls().endShowButton);
  RunMs(33);
  EXPECT_EQ(TheInterface().page, Page::FINISHED);
  // Below the show report's summary: four lines.
  Expect("finished", {kOn, kOff, kHidden, kOn, kOff, kOn, kOn, kOn, L"PLAY SELECTED SONG", 465});

  // A song played again after the show is not cut off by a new show or by leaving the page.
  Click(Controls().playSelectedButton);
  RunMs(33);
  ASSERT_TRUE(TheInterface().snapshot.playing);
  Expect("a song played again after the show",
         {kOff, kOff, kHidden, kOff, kOn, kOff, kOff, kOn, L"PLAY SELECTED SONG", 465});
  Click(Controls().stopButton);
  RunMs(33);
  Expect("stopped again", {kOn, kOff, kHidden, kOn, kOff, kOn, kOn, kOn, L"PLAY SELECTED SONG", 465});
}

TEST_F(LiveButtonsTest, PickingAnotherRowWhileASongPlaysIsRefusedAndTheListStaysOnThePlayingRow) {
  Click(Controls().startShowButton);
  RunMs(33);
  ASSERT_TRUE(TheInterface().snapshot.playing);
  ASSERT_EQ(TheShow().setlist.currentIndex, 0);
  {
    MessageBoxCatcher catcher;
    SelectRow(Controls().liveSetlistList, 2);
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].title, L"Gigbolt");
    EXPECT_EQ(catcher.Messages()[0].text, L"Cannot select another song during playback.");
    EXPECT_TRUE(catcher.Messages()[0].warningIcon);
  }
  EXPECT_EQ(Selection(Controls().liveSetlistList), 0);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  RunMs(33);
  EXPECT_EQ(Selection(Controls().liveSetlistList), 0);
  EXPECT_TRUE(TheInterface().snapshot.playing);
}

TEST_F(LiveButtonsTest, AScheduledStartShowsItsCountdownAboveTheListUntilTheTimeHasCome) {
  clock.SetLocalTime(19, 59, 0);
  ASSERT_TRUE(SetAutoStartEnabled(TheApp(), true));
  RedrawFromState();
  TheInterface().autoStartHour = 20;
  TheInterface().autoStartMinute = 0;
  EnterLivePage(TheApp());
  RedrawFromState();
  // The banner, then the ready check's panel ("READY") above the list.
  EXPECT_EQ(PlacedRect(Controls().liveSetlistList).top, 150);
  RunMs(30000, 1000);
  EXPECT_EQ(TheInterface().autoStartBanner, L"AUTO-START SCHEDULED FOR 20:00    STARTS IN 00:00:30");
  RunMs(30000, 1000);
  EXPECT_EQ(TheInterface().autoStartBanner, L"");
}

// A quick double click as the mouse gives it to a button: press, release, the second press (which an
// owner-drawn button reports as BN_DOUBLECLICKED), release.
void DoubleClick(HWND button) {
  RECT r{};
  GetClientRect(button, &r);
  const LPARAM middle = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  SendMessageW(button, WM_LBUTTONUP, 0, middle);
  SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, middle);
  SendMessageW(button, WM_LBUTTONUP, 0, middle);
}

TEST_F(LiveButtonsTest, ADoubleClickOnPlayNextSongPlaysTheNextSongOnlyOnce) {
  Click(Controls().startShowButton);
  RunMs(33);
  Click(Controls().stopButton);
  RunMs(33);
  SelectRow(Controls().liveSetlistList, 1);  // the pause: PLAY NEXT SONG is offered
  RunMs(33);
  ASSERT_TRUE(Shown(Controls().playNextButton) && Enabled(Controls().playNextButton));
  DoubleClick(Controls().playNextButton);
  RunMs(33);
  EXPECT_TRUE(TheInterface().snapshot.playing);
  EXPECT_EQ(TheShow().setlist.currentIndex, 2) << "the song after the pause, not the one after it";
}

struct DoubleClickCase {
  const char* name;
  ControlSlot slot;
  int id;
};

// The second half of a double click reaches the window as BN_DOUBLECLICKED after the BN_CLICKED of its
// first half; it must do nothing, or a quick double click would act twice before the next tick
// disables the button.
TEST_F(LiveButtonsTest, EveryShowAndTransportButtonTakesADoubleClickAsOneClick) {
  const DoubleClickCase cases[] = {
      {"START SHOW", &WindowControls::startShowButton, kIdStartShow},
      {"END SHOW", &WindowControls::endShowButton, kIdEndShow},
      {"PLAY NEXT SONG", &WindowControls::playNextButton, kIdPlayNext},
      {"STOP", &WindowControls::stopButton, kIdStop},
      {"PLAY SELECTED SONG", &WindowControls::playSelectedButton, kIdPlaySelected},
  };
  for (const DoubleClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A show whose first song plays: each of these buttons does something there.
    ExitMode(TheApp());
    EnterLivePage(TheApp());
    Click(Controls().startShowButton);
    RunMs(33);
    ASSERT_TRUE(TheShow().live.playing);
    HWND button = Ctl(c.slot);
    host.ClearCalls();
    SendMessageW(Controls().window, WM_COMMAND, MAKEWPARAM(c.id, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(button));
    EXPECT_TRUE(host.Calls().empty()) << host.Calls().front().name;
    EXPECT_TRUE(TheShow().live.playing);
    SendMessageW(Controls().window, WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    EXPECT_FALSE(host.Calls().empty()) << "the click itself acts";
  }
}

TEST_F(LiveButtonsTest, EndShowDuringMusicNeedsASecondClickWithinThreeSeconds) {
  HWND endShow = Controls().endShowButton;
  BringWindowToTop();
  Click(Controls().startShowButton);
  RunMs(33);
  ASSERT_TRUE(TheInterface().snapshot.playing);
  RECT r{};
  GetClientRect(endShow, &r);
  // Each click a little apart from the one before, so that the system never makes two of them a double
  // click (which counts as one).
  int clicks = 0;
  auto click = [&] {
    ClickAt(endShow, (++clicks % 2 == 0 ? r.right / 4 : 3 * r.right / 4), r.bottom / 2);
    RunMs(33);
  };
  click();
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_TRUE(TheInterface().snapshot.playing);
  EXPECT_EQ(TextOf(endShow), L"CLICK AGAIN TO END");
  // Left alone, the ask goes away; the next click asks again.
  RunMs(3100);
  EXPECT_EQ(TextOf(endShow), L"END SHOW");
  click();
  EXPECT_EQ(TextOf(endShow), L"CLICK AGAIN TO END");
  RunMs(2500);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  click();
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TextOf(endShow), L"END SHOW");
}

TEST_F(LiveButtonsTest, EndShowWhileNothingPlaysEndsOnOneClick) {
  Click(Controls().startShowButton);
  RunMs(33);
  Click(Controls().stopButton);
  RunMs(33);
  ASSERT_FALSE(TheInterface().snapshot.playing);
  Click(Controls().endShowButton);
  RunMs(33);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
}

}  // namespace
