/*
 * Runs the operations behind the pages against a fake host and checks what they leave in the show
 * and practise state, in the interface state and in the project. SetUp provides two regions of
 * sixty seconds and the setlist "1 P 2", a song, a pause and a song; tests that need other rows
 * assign a new setlist. Accepted edits are followed from the setlist into the stored project and
 * on to the page and its change flags, while refused ones must leave those alone. An Outcome of
 * nullopt means the operation went through; otherwise it carries a text for the caller.
 */
#include "support/app_access.h"
#include "app/operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "practise/practise_engine.h"
#include "show/show_controller.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/snapshot.h"
#include "support/module_host_fixture.h"
#include "support/setlist_text.h"

namespace {

struct RateCase {
  double rate;
  int index;
};

TEST(NearestRateIndex, PrefersNormalOnTiesWithItAndTheLowerEntryOtherwise) {
  // The indices fit steps of 0.05 counted from 0.50: 0.80 is six steps up and gives 6, normal is
  // ten steps up and gives 10. Rates beyond either end take the end entry, and a NaN, which
  // compares with nothing, must still come out as normal.
  const RateCase cases[] = {
      {0.975, 10},  // halfway between 0.95 and normal
      {1.025, 10},  // halfway between normal and 1.05
      {0.525, 0},   // halfway between 0.50 and 0.55
      {2.0, 20},   {0.1, 0}, {0.8, 6}, {std::numeric_limits<double>::quiet_NaN(), 10},
  };
  for (const RateCase& c : cases) EXPECT_EQ(NearestRateIndex(c.rate), c.index) << c.rate;
}

class OperationsTest : public ModuleHostFixture {
 protected:
  void SetUp() override {
    ModuleHostFixture::SetUp();
    host.Project().AddRegion(1, "One", 0.0, 60.0);
    host.Project().AddRegion(2, "Two", 60.0, 120.0);
    TheShow().setlist = SetlistFrom("1 P 2");
    // The engine gets the address of the setlist, not a copy. Tests that assign to
    // TheShow().setlist later overwrite the same object, so the address stays good.
    ResetLiveEngine(TheApp().show, &TheShow().setlist);
    ConfigureOperations(TheApp());
  }
};

TEST_F(OperationsTest, PractiseRateMustBeAnOfferedChoice) {
  // 1.02 is nearer to normal than to 1.05, so rounding to the nearest entry would let it through.
  // It is refused instead, and the host must not even be called.
  EXPECT_FALSE(SetPractiseRate(TheApp(), 1.02));
  EXPECT_DOUBLE_EQ(TheInterface().practiseRate, 1.0);
  EXPECT_EQ(host.CallCount("CSurf_OnPlayRateChange"), 0);
  EXPECT_FALSE(SetPractiseRate(TheApp(), std::nan("")));

  // Starting the host at 0.8 makes the change visible. The rate asked for is 0.0004 off, and what
  // is kept is the choice itself, hence the exact comparisons with 1.0.
  host.SetPlayRate(0.8);
  ASSERT_TRUE(SetPractiseRate(TheApp(), 1.0004));
  EXPECT_EQ(TheInterface().practiseRate, 1.0);
  EXPECT_EQ(host.PlayRate(), 1.0) << "the host rate becomes exactly 1.0";

  // Being 0.0005 off is still accepted, while 0.02 off was refused above.
  ASSERT_TRUE(SetPractiseRate(TheApp(), 0.7505));
  EXPECT_DOUBLE_EQ(TheInterface().practiseRate, 0.75);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 0.75);
}

TEST_F(OperationsTest, ShowDurationInWholeMinutesOfFiveOrMore) {
  EXPECT_FALSE(SetShowDurationMinutes(TheApp(), 4));
  EXPECT_FALSE(Stored("show_duration").has_value());

  // Five minutes become 5 * 60 = 300 seconds, stored as text with six decimals. The interface's
  // snapshot has to follow at once, without a refresh, and the setlist's three entries are stored
  // along with the duration.
  ASSERT_TRUE(SetShowDurationMinutes(TheApp(), 5));
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 300.0);
  EXPECT_DOUBLE_EQ(TheInterface().snapshot.clock.durationSeconds, 300.0);
  EXPECT_EQ(Stored("show_duration").value_or(""), "300.000000");
  EXPECT_EQ(Stored("Setlist.Count").value_or(""), "3");
  EXPECT_TRUE(host.Project().dirty);
}

TEST_F(OperationsTest, WithoutAWindowTheAutoStartIsSetAndItsTimeKeptInsideTheDay) {
  EXPECT_TRUE(SetAutoStartEnabled(TheApp(), true));
  EXPECT_TRUE(TheInterface().autoStartEnabled);
  EXPECT_TRUE(SetAutoStartTime(TheApp(), 23, 59));
  // A refused time must not be kept even in part: 23:59 still stands after both attempts.
  EXPECT_FALSE(SetAutoStartTime(TheApp(), 24, 0));
  EXPECT_FALSE(SetAutoStartTime(TheApp(), 0, -1));
  EXPECT_EQ(TheInterface().autoStartHour, 23);
  EXPECT_EQ(TheInterface().autoStartMinute, 59);
}

TEST_F(OperationsTest, SelectingARowDuringAStoppedLiveShowPicksTheOfferedButton) {
  // The status is set by hand and no song is started, which gives a show that is LIVE but stopped,
  // the state in which a row may be selected.
  TheShow().clock.status = ShowStatus::LIVE;
  SelectSong(TheApp(), 1);
  EXPECT_EQ(TheShow().setlist.currentIndex, 1);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT) << "a pause offers PLAY NEXT SONG";
  SelectSong(TheApp(), 2);
  EXPECT_EQ(TheShow().setlist.currentIndex, 2);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED);
  EXPECT_EQ(Stored("Setlist.Count").value_or(""), "3") << "the selection is stored";
  // Row 2 holds region 2, which begins at 60 seconds, so the selection has moved the edit cursor
  // there.
  EXPECT_DOUBLE_EQ(host.EditCursor(), 60.0);
}

TEST_F(OperationsTest, SelectionIsRefusedWhilePlayingAndForUnknownRows) {
  // With a song playing, the selection of a valid row is refused. Once the engine is stopped the
  // same call is tried with row 7, which a setlist of three does not have.
  ASSERT_TRUE(PlayCurrent(TheApp().show));
  SelectSong(TheApp(), 2);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  StopEngine(TheApp().show);
  SelectSong(TheApp(), 7);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  // Neither refusal may write anything to the project.
  EXPECT_EQ(host.CallCount("SetProjExtState"), 0);
}

TEST_F(OperationsTest, TheLivePageTurnsIntoTheFinishedPageWhenTheShowHasEnded) {
  EnterLivePage(TheApp());
  // The status is put into the show's snapshot rather than its clock, because the refresh carries
  // that snapshot over to the interface and turns the page by it.
  TheShow().snapshot.clock.status = ShowStatus::FINISHED;
  RefreshFromEngine(TheApp());
  EXPECT_EQ(TheInterface().page, Page::FINISHED);
  EXPECT_EQ(TheInterface().snapshot.clock.status, ShowStatus::FINISHED);

  EnterSetupPage(TheApp());
  RefreshFromEngine(TheApp());
  EXPECT_EQ(TheInterface().page, Page::SETLIST_SETUP) << "other pages stay";
}

TEST_F(OperationsTest, PractiseSongAndChoices) {
  EXPECT_FALSE(SelectPractiseSong(TheApp(), 9));
  EXPECT_EQ(TheInterface().practiseRegionId, -1);
  // A start choice other than the default, so that choosing a song is seen to put it back to -2,
  // the start of the song, with -1 for its end.
  TheInterface().practiseStartChoice = 3;
  ASSERT_TRUE(SelectPractiseSong(TheApp(), 2));
  EXPECT_EQ(TheInterface().practiseRegionId, 2);
  EXPECT_EQ(TheInterface().practiseStartChoice, -2);
  EXPECT_EQ(TheInterface().practiseStopChoice, -1);

  // The start may go down to -2 and the stop down to -1, so -3 is refused here and -2 is refused
  // for the stop. The two are checked apart: stop 3 is accepted while the start is 4.
  EXPECT_FALSE(SetPractiseStart(TheApp(), -3));
  EXPECT_TRUE(SetPractiseStart(TheApp(), 4));
  EXPECT_EQ(TheInterface().practiseStartChoice, 4);
  EXPECT_TRUE(SetPractiseStop(TheApp(), 3));
  EXPECT_EQ(TheInterface().practiseStopChoice, 3);
  EXPECT_FALSE(SetPractiseStop(TheApp(), -2));
  EXPECT_EQ(TheInterface().practiseStopChoice, 3);
  EXPECT_TRUE(SetPractiseStop(TheApp(), -1));
  EXPECT_EQ(TheInterface().practiseStopChoice, -1);
}

TEST_F(OperationsTest, LoopAndTrackOperationsReachTheEngineAndTheHost) {
  host.Project().AddTrack("Click");
  // The loop flag is held twice, in the interface and in the practise engine, and both have to
  // change together.
  SetLoop(TheApp(), true);
  EXPECT_TRUE(TheInterface().loop);
  EXPECT_TRUE(ThePractise().loop);
  ASSERT_EQ(TrackRows().size(), 1u);
  EXPECT_TRUE(MuteTrack(TheApp(), 0, true));
  EXPECT_TRUE(host.Project().Track(0).mute);
  // The project has a single track, so index 3 names none and the call answers false.
  EXPECT_FALSE(SoloTrack(TheApp(), 3, true));
}

TEST_F(OperationsTest, ASetlistEditIsStoredAndShownOnTheSetupPageFromWhereverItWasMade) {
  // In the expected texts P is a pause and an asterisk marks auto-start. EditSetlistRow answers
  // with a row: moving row 0 down gives 1, removing the last of three rows gives 1, the row now
  // last, and switching auto-start gives the same row back.
  const struct {
    const char* what;
    std::function<bool()> edit;
    const char* setlist;  // from "1 P 2"
  } cases[] = {
      {"add song", [] { return AddSongToSetlist(TheApp(), 3); }, "1 P 2 3"},
      {"add pause", [] { return AddPauseToSetlist(TheApp()); }, "1 P 2 P"},
      {"move down", [] { return EditSetlistRow(TheApp(), RowEdit::MoveDown, 0) == 1; }, "P 1 2"},
      {"remove", [] { return EditSetlistRow(TheApp(), RowEdit::Remove, 2) == 1; }, "1 P"},
      {"auto-start", [] { return EditSetlistRow(TheApp(), RowEdit::ToggleAutoStart, 0) == 0; }, "1* P 2"},
  };
  // Adding song 3 needs its region in the project; without it AddSongToSetlist refuses.
  host.Project().AddRegion(3, "Three", 120.0, 180.0);
  for (const auto& c : cases) {
    for (const Page from : {Page::LIVE, Page::SETLIST_SETUP}) {
      SCOPED_TRACE(std::string(c.what) + (from == Page::LIVE ? " from the live page" : " on the setup page"));
      TheShow().setlist = SetlistFrom("1 P 2");
      // The rounds share one project, so its stored text and dirty flag are cleared to make sure
      // that what is found afterwards comes from this edit.
      host.Project().extState.clear();
      host.Project().dirty = false;
      TheInterface().page = from;
      TheInterface().changed = ViewChanges{};
      ASSERT_TRUE(c.edit());
      EXPECT_EQ(Describe(TheShow().setlist), c.setlist);
      // Loaded back into a setlist of its own, which proves that the project's text holds the edit
      // and not just the state in memory.
      Setlist stored;
      ASSERT_TRUE(LoadSetlist(stored));
      EXPECT_EQ(Describe(stored), c.setlist);
      EXPECT_TRUE(host.Project().dirty);
      EXPECT_EQ(TheInterface().page, Page::SETLIST_SETUP);
      // Only a page left behind is shown afresh; on the setup page its contents are.
      EXPECT_EQ(TheInterface().changed.page, from != Page::SETLIST_SETUP);
      EXPECT_EQ(TheInterface().changed.setupPage, from == Page::SETLIST_SETUP);
    }
  }
}

TEST_F(OperationsTest, ARowEditThatDoesNotApplyChangesAndStoresNothing) {
  // Accepted edits lead to the setup page, so starting from the live page shows that a refused one
  // does not.
  TheInterface().page = Page::LIVE;
  EXPECT_FALSE(EditSetlistRow(TheApp(), RowEdit::MoveUp, 0).has_value());
  EXPECT_FALSE(EditSetlistRow(TheApp(), RowEdit::MoveDown, 2).has_value());
  EXPECT_FALSE(EditSetlistRow(TheApp(), RowEdit::ToggleAutoStart, 1).has_value()) << "a pause";
  EXPECT_FALSE(EditSetlistRow(TheApp(), RowEdit::Remove, 5).has_value());
  EXPECT_FALSE(AddSongToSetlist(TheApp(), 1)) << "already in the setlist";
  EXPECT_FALSE(AddSongToSetlist(TheApp(), 3)) << "not in the project";
  EXPECT_EQ(Describe(TheShow().setlist), "1 P 2");
  EXPECT_FALSE(Stored("Setlist.Count").has_value());
  EXPECT_FALSE(host.Project().dirty);
  EXPECT_EQ(TheInterface().page, Page::LIVE);
}

TEST_F(OperationsTest, AMuteOnTheSoundCheckPageShowsOnItsRowAndLeavesTheRateAlone) {
  host.Project().AddTrack("Click");
  host.Project().AddTrack("Keys");
  EnterSoundCheckPage(TheApp());
  TheInterface().trackRows = TrackRows();
  ASSERT_EQ(TheInterface().trackRows.size(), 2u);
  ASSERT_TRUE(SetPractiseRate(TheApp(), 0.8));
  // Entering the page and setting the rate raise flags of their own. They are cleared so that
  // those checked below come from the mute and the solo.
  TheInterface().changed = ViewChanges{};

  EXPECT_TRUE(MuteTrack(TheApp(), 1, true));
  EXPECT_TRUE(SoloTrack(TheApp(), 0, true));
  EXPECT_TRUE(host.Project().dirty);
  EXPECT_FALSE(TheInterface().trackRows[0].muted);
  EXPECT_TRUE(TheInterface().trackRows[0].soloed);
  EXPECT_TRUE(TheInterface().trackRows[1].muted);
  EXPECT_TRUE(TheInterface().changed.trackList);
  EXPECT_FALSE(TheInterface().changed.page) << "the page is not entered again";
  EXPECT_EQ(TheInterface().practiseRate, 0.8);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 0.8);
}

TEST_F(OperationsTest, TheLiveTransportOperationsBringTheSnapshotUpToDateAtOnce) {
  ASSERT_EQ(StartShowFromTheTop(TheApp()), std::nullopt);
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  EXPECT_TRUE(TheInterface().snapshot.playing);
  StopSong(TheApp());
  EXPECT_FALSE(TheInterface().snapshot.playing);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
  EXPECT_TRUE(TheInterface().changed.liveButtons);
  ASSERT_EQ(PlayNextSong(TheApp()), std::nullopt);
  EXPECT_TRUE(TheShow().snapshot.playing) << "the phones' next state line shows the next song";
  EXPECT_TRUE(TheInterface().snapshot.playing);
  // Row 1 is a pause, so the next song after row 0 is row 2.
  EXPECT_EQ(TheInterface().snapshot.currentIndex, 2);
  StopSong(TheApp());
}

TEST_F(OperationsTest, ExitLiveModeEndsALiveShowOnlyOnASecondClickWithinThreeSeconds) {
  TheShow().setlist = SetlistFrom("1 2");
  ASSERT_EQ(StartShowFromTheTop(TheApp()), std::nullopt);
  StopSong(TheApp());
  const std::string again = "Click EXIT LIVE MODE again within 3 seconds to end the show.";
  struct Step {
    std::uint64_t afterMs;
    bool exits;
  };
  // A click, one 3.5 s later (too late: it arms afresh), one 2.9 s after that: the show ends.
  for (const Step& step : {Step{0, false}, Step{3500, false}, Step{2900, true}}) {
    AdvanceMs(step.afterMs);
    // After 3500 ms the first arming has run out, so it is dropped here and the click that follows
    // counts as a first one again. After another 2900 ms the arming still holds, and the click
    // ends the show.
    ForgetUnconfirmedExit(TheApp());
    ExitLiveModeClicked(TheApp());
    EXPECT_EQ(TheShow().clock.status, step.exits ? ShowStatus::PREPARED : ShowStatus::LIVE) << step.afterMs;
    EXPECT_EQ(TheInterface().notice, step.exits ? "" : again);
  }
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);

  AdvanceMs(1000);
  ASSERT_EQ(StartShowFromTheTop(TheApp()), std::nullopt);
  StopSong(TheApp());
  ExitLiveModeClicked(TheApp());
  AdvanceMs(3100);
  ForgetUnconfirmedExit(TheApp());
  EXPECT_EQ(TheInterface().notice, "") << "the unconfirmed click is forgotten, and its notice";
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EndTheShow(TheApp());
  ExitLiveModeClicked(TheApp());
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED) << "after the show one click leaves";
}

TEST_F(OperationsTest, PlayedMarksFollowTheirEntryThroughEdits) {
  struct Case {
    const char* what;
    RowEdit edit;
    int row;
    PlayedSet after;
  };
  // "1 2 3 4" with the first and third played.
  const Case cases[] = {
      {"the played first moved down", RowEdit::MoveDown, 0, {1, 2}},
      {"an unplayed one moved above a played one", RowEdit::MoveUp, 3, {0, 3}},
      {"an entry before a played one removed", RowEdit::Remove, 1, {0, 1}},
      {"a played one removed", RowEdit::Remove, 0, {1}},
      {"auto-start switched", RowEdit::ToggleAutoStart, 1, {0, 2}},
  };
  // Marks are row numbers and start as {0, 2}. Moving row 0 down swaps rows 0 and 1, giving {1,
  // 2}; moving row 3 up swaps it with row 2, giving {0, 3}. Removing row 1 shifts the mark on 2 to
  // 1, and removing row 0 drops its own mark as well as shifting the other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheShow().setlist = SetlistFrom("1 2 3 4");
    TheInterface().playedSet = {0, 2};
    ASSERT_TRUE(EditSetlistRow(TheApp(), c.edit, c.row).has_value());
    EXPECT_EQ(TheInterface().playedSet, c.after);
  }
}

TEST_F(OperationsTest, AMissingOpenerIsPassedOverAndTheShowSaysSo) {
  // The project has regions 1 and 2 but no 7, so the show has to open with row 1. The notice
  // counts songs from one, which makes row 0 "Song 1".
  TheShow().setlist = SetlistFrom("7 1");
  EXPECT_EQ(StartShowFromTheTop(TheApp()), std::nullopt);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_EQ(TheShow().setlist.currentIndex, 1);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_EQ(TheInterface().notice, "Song 1 passed over: its region is not in this project.");
  EXPECT_FALSE(IsPlayed(TheApp(), 0)) << "a song passed over is not played";
  StopSong(TheApp());
}

TEST_F(OperationsTest, AShowWithoutOneSongInTheProjectIsExplainedToWhoeverAsked) {
  TheShow().setlist = SetlistFrom("7 8");
  // Neither region exists, so there is no song to pass on to. The reason comes back in the
  // Outcome, and the show must not have gone LIVE halfway.
  const Outcome outcome = StartShowFromTheTop(TheApp());
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->text,
            "Song 1 is not in this project: restore its region or remove it from the setlist.");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_NE(TheInterface().page, Page::LIVE);
}

TEST_F(OperationsTest, LiveModeOpensTheSetupPageForAnEmptySetlist) {
  OpenLiveMode(TheApp());
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  // With nothing to play, the same call leads to the page where songs can be added.
  TheShow().setlist = Setlist{};
  OpenLiveMode(TheApp());
  EXPECT_EQ(TheInterface().page, Page::SETLIST_SETUP);
}

}  // namespace
