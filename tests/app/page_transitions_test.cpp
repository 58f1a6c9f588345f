/*
 * Checks what entering a page does to the state shared by the interface, the practise engine and
 * the host's play rate. Each transition sets the page and flags it to be shown afresh; beyond that
 * they differ in what they reset. The live and sound-check pages put the rate back to normal,
 * while the practise page keeps the rate and resets the song, range, pre-count and loop. Tests
 * first set values that a reset would change, then enter the page and compare.
 */
#include "support/app_access.h"
#include "app/page_transitions.h"

#include <gtest/gtest.h>

#include "app/interface_state.h"
#include "practise/practise_engine.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "support/module_host_fixture.h"

namespace {

class PageTransitions : public ModuleHostFixture {
 protected:
  // A practise selection that differs from every default.
  void ChoosePractise() {
    TheInterface().practiseRegionId = 9;
    TheInterface().practiseStartChoice = 1;
    TheInterface().practiseStopChoice = 2;
    TheInterface().preCountBeats = 8;
    TheInterface().loop = true;
    // The engine has its own loop flag beside the interface's, so both are set; a transition that
    // reset just one would leave the two at odds.
    ThePractise().loop = true;
    TheInterface().practiseRate = 0.75;
  }
};

TEST_F(PageTransitions, EveryTransitionDecidesThePageAndHasItShownAfresh) {
  struct Case {
    void (*enter)(AppState&);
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
    // Cleared in each round, or the flag raised by the previous transition would satisfy the check
    // for this one.
    TheInterface().changed = ViewChanges{};
    c.enter(TheApp());
    EXPECT_EQ(TheInterface().page, c.page);
    EXPECT_TRUE(TheInterface().changed.page);
  }
}

TEST_F(PageTransitions, TheLivePagePlaysAtNormalRateAndOffersTheSelectedSongBeforeTheShow) {
  host.SetPlayRate(0.8);
  ChoosePractise();
  // NEXT is set beforehand so that SELECTED below can only come from entering the page. The show
  // has not begun at this point.
  TheInterface().liveTransport = LiveTransport::NEXT;
  EnterLivePage(TheApp());
  EXPECT_DOUBLE_EQ(TheInterface().practiseRate, 1.0);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED);
  EXPECT_EQ(TheInterface().practiseRegionId, 9);  // the rest of the practise selection stays

  // Once the show is running or over, the offered button is kept, since it reflects what has
  // happened in the show. The rate goes back to normal all the same, from 1.2 each time.
  for (ShowStatus running : {ShowStatus::LIVE, ShowStatus::FINISHED}) {
    host.SetPlayRate(1.2);
    TheShow().clock.status = running;
    TheInterface().liveTransport = LiveTransport::REPLAY;
    EnterLivePage(TheApp());
    EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
    EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);
  }
}

TEST_F(PageTransitions, ThePractisePageStartsFromTheWholeFirstSong) {
  // Region 4 is added before region 2, so picking 2 proves that the order of adding does not
  // decide which song is first.
  host.Project().AddRegion(4, "Second", 100.0, 200.0);
  host.Project().AddRegion(2, "First", 0.0, 90.0);
  ChoosePractise();
  EnterPractisePage(TheApp());
  EXPECT_EQ(TheInterface().practiseRegionId, 2);      // the first region of the project
  EXPECT_EQ(TheInterface().practiseStartChoice, -2);  // start of the song
  EXPECT_EQ(TheInterface().practiseStopChoice, -1);   // end of the song
  EXPECT_EQ(TheInterface().preCountBeats, 0);
  EXPECT_FALSE(TheInterface().loop);
  EXPECT_FALSE(ThePractise().loop);
  EXPECT_DOUBLE_EQ(TheInterface().practiseRate, 0.75);  // the rate is the user's to keep
}

TEST_F(PageTransitions, ThePractisePageOfAProjectWithoutRegionsHasNoSong) {
  // Region 9 is chosen but does not exist. Entering the practise page replaces it by -1, whereas
  // the sound-check page would keep a stale choice when there are no regions.
  ChoosePractise();
  EnterPractisePage(TheApp());
  EXPECT_EQ(TheInterface().practiseRegionId, -1);
  EXPECT_EQ(TheInterface().practiseStartChoice, -2);
  EXPECT_FALSE(ThePractise().loop);
}

TEST_F(PageTransitions, TheSoundCheckPageKeepsTheChosenSongWhileItExists) {
  host.Project().AddRegion(2, "First", 0.0, 90.0);
  host.Project().AddRegion(9, "Ninth", 100.0, 200.0);
  host.SetPlayRate(0.6);
  ChoosePractise();
  EnterSoundCheckPage(TheApp());
  EXPECT_EQ(TheInterface().practiseRegionId, 9);
  EXPECT_EQ(TheInterface().practiseStartChoice, 1);
  EXPECT_EQ(TheInterface().practiseStopChoice, 2);
  EXPECT_EQ(TheInterface().preCountBeats, 8);
  EXPECT_TRUE(TheInterface().loop);
  EXPECT_DOUBLE_EQ(TheInterface().practiseRate, 1.0);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);

  // With the chosen region gone the choice falls to region 2, the one still there.
  host.Project().DeleteRegion(9);
  EnterSoundCheckPage(TheApp());
  EXPECT_EQ(TheInterface().practiseRegionId, 2);

  host.Project().DeleteRegion(2);
  EnterSoundCheckPage(TheApp());
  EXPECT_EQ(TheInterface().practiseRegionId, 2);  // nothing to choose from: it stays
}

}  // namespace
