/*
 * Checks what entering a page changes in the shared window, practise and host state, and what it
 * leaves alone. No window exists during these tests, so the transitions act on that state directly
 * and the assertions read it back. Most tests first store values unlike the ones they expect,
 * because a transition that did nothing would otherwise pass.
 */
#include "ui/page_transitions.h"

#include <gtest/gtest.h>

#include "practise/practise_engine.h"
#include "show/show_clock.h"
#include "support/module_host_fixture.h"
#include "ui/interface_state.h"
#include "ui/window_hooks.h"

namespace {

class PageTransitions : public ModuleHostFixture {
 protected:
  void SetUp() override {
    ModuleHostFixture::SetUp();
    // The expectations below hold for the windowless case; a fatal failure here keeps the test
    // body from running.
    ASSERT_FALSE(WindowExists());
  }

  // A practise selection that differs from every default.
  void ChoosePractise() {
    g_window.practiseRegionId = 9;
    g_window.practiseStartChoice = 1;
    g_window.practiseStopChoice = 2;
    g_window.preCountBeats = 8;
    g_window.loop = true;
    // The loop setting is held in the window and in the practise engine, so a reset has to reach
    // both.
    g_practise.loop = true;
    g_window.practiseRate = 0.75;
  }
};

// The page carries over from one case to the next, and neighbours in the table differ, so a
// transition that leaves the page alone is caught.
TEST_F(PageTransitions, WithoutAWindowEveryTransitionDecidesThePageTheWindowWillOpenOn) {
  struct Case {
    void (*enter)();
    Page page;
  };
  const Case cases[] = {
      {EnterLivePage, Page::LIVE},          {EnterSetupPage, Page::SETLIST_SETUP},
      {EnterPractisePage, Page::PRACTISE},  {EnterOptionsPage, Page::OPTIONS},
      {EnterAboutPage, Page::ABOUT},        {EnterSoundCheckPage, Page::SOUND_CHECK},
      {EnterModeSelect, Page::MODE_SELECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PageName(static_cast<int>(c.page)));
    c.enter();
    EXPECT_EQ(g_window.page, c.page);
  }
}

// Both the stored practise rate, 0.75, and the host's own, 0.8, return to 1.0. The transport
// choice is reset only before the show.
TEST_F(PageTransitions, TheLivePagePlaysAtNormalRateAndOffersTheSelectedSongBeforeTheShow) {
  host.SetPlayRate(0.8);
  ChoosePractise();
  g_window.liveTransport = LiveTransport::NEXT;
  EnterLivePage();
  EXPECT_DOUBLE_EQ(g_window.practiseRate, 1.0);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);
  EXPECT_EQ(g_window.liveTransport, LiveTransport::SELECTED);
  EXPECT_EQ(g_window.practiseRegionId, 9);  // the rest of the practise selection stays

  // Once the show is live or finished, the chosen transport must survive a return to the page,
  // while the rate is still put back to normal.
  for (ShowStatus running : {ShowStatus::LIVE, ShowStatus::FINISHED}) {
    host.SetPlayRate(1.2);
    g_showClock.status = running;
    g_window.liveTransport = LiveTransport::REPLAY;
    EnterLivePage();
    EXPECT_EQ(g_window.liveTransport, LiveTransport::REPLAY);
    EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);
  }
}

// Region 2 is added last but starts earliest, so the order of adding does not decide which song is
// first.
TEST_F(PageTransitions, ThePractisePageStartsFromTheWholeFirstSong) {
  host.Project().AddRegion(4, "Second", 100.0, 200.0);
  host.Project().AddRegion(2, "First", 0.0, 90.0);
  ChoosePractise();
  EnterPractisePage();
  EXPECT_EQ(g_window.practiseRegionId, 2);      // the first region of the project
  EXPECT_EQ(g_window.practiseStartChoice, -2);  // start of the song
  EXPECT_EQ(g_window.practiseStopChoice, -1);   // end of the song
  EXPECT_EQ(g_window.preCountBeats, 0);
  EXPECT_FALSE(g_window.loop);
  EXPECT_FALSE(g_practise.loop);
  EXPECT_DOUBLE_EQ(g_window.practiseRate, 0.75);  // the rate is the user's to keep
}

// The stored region 9 is replaced by -1 here, and the other choices are reset just as they are
// with a song.
TEST_F(PageTransitions, ThePractisePageOfAProjectWithoutRegionsHasNoSong) {
  ChoosePractise();
  EnterPractisePage();
  EXPECT_EQ(g_window.practiseRegionId, -1);
  EXPECT_EQ(g_window.practiseStartChoice, -2);
  EXPECT_FALSE(g_practise.loop);
}

// Unlike the practise page, this one keeps the selection, markers and loop included, as long as
// region 9 exists. Deleting it moves the choice to region 2.
TEST_F(PageTransitions, TheSoundCheckPageKeepsTheChosenSongWhileItExists) {
  host.Project().AddRegion(2, "First", 0.0, 90.0);
  host.Project().AddRegion(9, "Ninth", 100.0, 200.0);
  host.SetPlayRate(0.6);
  ChoosePractise();
  EnterSoundCheckPage();
  EXPECT_EQ(g_window.practiseRegionId, 9);
  EXPECT_EQ(g_window.practiseStartChoice, 1);
  EXPECT_EQ(g_window.practiseStopChoice, 2);
  EXPECT_EQ(g_window.preCountBeats, 8);
  EXPECT_TRUE(g_window.loop);
  EXPECT_DOUBLE_EQ(g_window.practiseRate, 1.0);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);

  host.Project().DeleteRegion(9);
  EnterSoundCheckPage();
  EXPECT_EQ(g_window.practiseRegionId, 2);

  host.Project().DeleteRegion(2);
  EnterSoundCheckPage();
  EXPECT_EQ(g_window.practiseRegionId, 2);  // nothing to choose from: it stays
}

// Both values start above zero, so the test shows that the scroll range is cleared along with the
// position.
TEST_F(PageTransitions, TheAboutPageOpensScrolledToTheTop) {
  g_window.aboutScroll = 120;
  g_window.aboutScrollMax = 400;
  EnterAboutPage();
  EXPECT_EQ(g_window.aboutScroll, 0);
  EXPECT_EQ(g_window.aboutScrollMax, 0);
}

}  // namespace
