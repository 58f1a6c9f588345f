// What the window's buttons, lists and choosers do, sent to the real window as the controls send them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "ui/win32/window_fixture.h"

namespace {

// The tests here send the real window the messages its controls would send, then read the result
// in three places: the show, the interface state, and the host's record of calls. A test typically
// fills the project and setlist first, enters a page, and redraws, because the controls are filled
// from that state. Where a test clears the call record just before the click, the counts that
// follow belong to that click alone.
class WindowCommands : public WindowFixture {
 protected:
  void AddRegions(int count) {
    // Ids start at 1 and the regions lie end to end, a minute each: region 2 runs from 60.0 to
    // 120.0.
    for (int i = 1; i <= count; ++i)
      host.Project().AddRegion(i, "Song number " + std::to_string(i), 60.0 * (i - 1), 60.0 * i);
  }
  // Counts calls, not values stored, so the tests ask only for none or for more than none.
  int Saves() const { return host.CallCount("SetProjExtState"); }
  int DirtyMarks() const { return host.CallCount("MarkProjectDirty"); }
  // A row action as the setup list's in-row buttons post it.
  void RowAction(int row, int action) {
    // The row travels in the low word and the action in the high one: 0 toggles auto start, 1
    // moves up, 2 moves down, 3 removes. SendMessageW returns once the window has handled it, so a
    // test can check the result on its next line.
    SendMessageW(Controls().window, WM_SETLIST_ROW_ACTION, MAKEWPARAM(row, action),
                 reinterpret_cast<LPARAM>(Controls().setupSetlistList));
  }
};

TEST_F(WindowCommands, StartShowWithAnEmptySetlistStartsNothingAndStoresNothing) {
  EnterLivePage(TheApp());
  RedrawFromState();
  host.ClearCalls();
  Click(Controls().startShowButton);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_EQ(TheShow().setlist.currentIndex, -1);
  EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
  EXPECT_EQ(Saves(), 0);
}

TEST_F(WindowCommands, StartShowSelectsAndStoresTheFirstEntryBeforeTheShowStarts) {
  AddRegions(2);
  ASSERT_TRUE(AddSong(TheShow().setlist, 1));
  ASSERT_TRUE(AddSong(TheShow().setlist, 2));
  // Selects the second entry, so index 0 after the click shows that the start itself moved the
  // selection.
  ASSERT_TRUE(SelectItem(TheShow().setlist, 1, TheApp().project.reading));
  EnterLivePage(TheApp());
  RedrawFromState();
  host.ClearCalls();
  Click(Controls().startShowButton);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_EQ(host.EditCursor(), 0.0) << "the first song's start";
  EXPECT_GT(Saves(), 0);
}

TEST_F(WindowCommands, PreCountButtonsToggleOneCountInLength) {
  EnterPractisePage(TheApp());
  Click(Controls().preCount4Button);
  EXPECT_EQ(TheInterface().preCountBeats, 4);
  EXPECT_TRUE(ToggleOn(Controls().preCount4Button));
  Click(Controls().preCount4Button);
  EXPECT_EQ(TheInterface().preCountBeats, 0);
  EXPECT_FALSE(ToggleOn(Controls().preCount4Button));
  EXPECT_FALSE(ToggleOn(Controls().preCount8Button));

  // Both are off here, so 4 and then 8 must end at 8: the second length replaces the first instead
  // of adding up to 12.
  Click(Controls().preCount4Button);
  Click(Controls().preCount8Button);
  EXPECT_EQ(TheInterface().preCountBeats, 8);
  EXPECT_FALSE(ToggleOn(Controls().preCount4Button));
  EXPECT_TRUE(ToggleOn(Controls().preCount8Button));
}

TEST_F(WindowCommands, LoopButtonTogglesThePractiseLoop) {
  EnterPractisePage(TheApp());
  Click(Controls().loopButton);
  EXPECT_TRUE(TheInterface().loop);
  EXPECT_TRUE(ToggleOn(Controls().loopButton));
  Click(Controls().loopButton);
  EXPECT_FALSE(TheInterface().loop);
  EXPECT_FALSE(ToggleOn(Controls().loopButton));
}

TEST_F(WindowCommands, TheRateChooserSetsTheHostRateAndNormalGivesExactlyOne) {
  EnterPractisePage(TheApp());
  // Entries go in steps of 5% from half speed, so entry 6 is 50 + 6 * 5 = 80%, and entry 10 is
  // 100%.
  ChooseEntry(Controls().rateCombo, 6);  // 20% slower
  EXPECT_DOUBLE_EQ(TheInterface().practiseRate, 0.8);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 0.8);
  ChooseEntry(Controls().rateCombo, 10);
  ASSERT_EQ(ComboText(Controls().rateCombo, 10), L"normal");
  // Compared without the tolerance used for 0.8, as normal speed has to be exactly 1.0.
  EXPECT_EQ(TheInterface().practiseRate, 1.0);
  EXPECT_EQ(host.PlayRate(), 1.0);
}

TEST_F(WindowCommands, AutoStartOfASongThatFollowsNoSongChangesAndStoresNothing) {
  AddRegions(2);
  ASSERT_TRUE(AddSong(TheShow().setlist, 1));
  ASSERT_TRUE(AddPause(TheShow().setlist));
  ASSERT_TRUE(AddSong(TheShow().setlist, 2));
  EnterSetupPage(TheApp());
  RedrawFromState();
  host.ClearCalls();
  RowAction(1, 0);  // the pause
  RowAction(2, 0);  // the song after the pause
  EXPECT_FALSE(TheShow().setlist.items[1].autoStart);
  EXPECT_FALSE(TheShow().setlist.items[2].autoStart);
  EXPECT_EQ(Saves(), 0);
  EXPECT_EQ(DirtyMarks(), 0);

  RowAction(0, 0);
  EXPECT_TRUE(TheShow().setlist.items[0].autoStart);
  EXPECT_GT(Saves(), 0);
  // Exactly one: the two refused rows added no mark before it.
  EXPECT_EQ(DirtyMarks(), 1);
  EXPECT_EQ(Selection(Controls().setupSetlistList), 0);
}

TEST_F(WindowCommands, MovingAndRemovingRowsKeepsTheMovedOrNextRowSelected) {
  AddRegions(3);
  for (int id = 1; id <= 3; ++id) ASSERT_TRUE(AddSong(TheShow().setlist, id));
  EnterSetupPage(TheApp());
  RedrawFromState();
  // The order 1, 2, 3 becomes 2, 1, 3, and the selection goes along with song 1 to row 1.
  RowAction(0, 2);  // down
  EXPECT_EQ(TheShow().setlist.items[1].regionId, 1);
  EXPECT_EQ(Selection(Controls().setupSetlistList), 1);
  RowAction(1, 1);  // up
  EXPECT_EQ(TheShow().setlist.items[0].regionId, 1);
  EXPECT_EQ(Selection(Controls().setupSetlistList), 0);
  RowAction(0, 1);  // up from the top: refused
  EXPECT_EQ(TheShow().setlist.items[0].regionId, 1);

  // No row follows the removed one, so the selection falls on the new last row, 1.
  RowAction(2, 3);  // remove the last
  ASSERT_EQ(TheShow().setlist.items.size(), 2u);
  EXPECT_EQ(SendMessageW(Controls().setupSetlistList, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(Selection(Controls().setupSetlistList), 1);
  RowAction(5, 3);  // beyond the list: nothing
  EXPECT_EQ(TheShow().setlist.items.size(), 2u);
  // Removing row 0 twice empties the list, because the second song moves up into row 0 after the
  // first removal.
  RowAction(0, 3);
  RowAction(0, 3);
  EXPECT_TRUE(TheShow().setlist.items.empty());
  EXPECT_EQ(Selection(Controls().setupSetlistList), LB_ERR);
}

TEST_F(WindowCommands, AddingASongTakesTheChosenRegionAndRefusesOneAlreadyThere) {
  AddRegions(2);
  EnterSetupPage(TheApp());
  RedrawFromState();
  ASSERT_EQ(ComboCount(Controls().regionCombo), 2);
  ChooseEntry(Controls().regionCombo, 1);
  // The record is not cleared in this test, so the mark is measured against the count before the
  // click.
  const int dirtyBefore = DirtyMarks();
  Click(Controls().addSongButton);
  ASSERT_EQ(TheShow().setlist.items.size(), 1u);
  EXPECT_EQ(TheShow().setlist.items[0].regionId, 2);
  EXPECT_EQ(DirtyMarks(), dirtyBefore + 1);
  // The added region leaves the chooser and the remaining one, region 1, becomes selected, which
  // is why the next click adds it without a new choice.
  ASSERT_EQ(ComboCount(Controls().regionCombo), 1);
  EXPECT_EQ(ComboSelection(Controls().regionCombo), 0);

  Click(Controls().addSongButton);
  ASSERT_EQ(TheShow().setlist.items.size(), 2u);
  ASSERT_EQ(ComboText(Controls().regionCombo, 0), L"All songs are already in the setlist");
  // Has to exist before the click: the box runs its own modal loop inside that call, and only the
  // catcher's timer closes it.
  MessageBoxCatcher catcher;
  Click(Controls().addSongButton);
  ASSERT_EQ(catcher.Messages().size(), 1u);
  EXPECT_EQ(catcher.Messages()[0].title, L"Gigbolt");
  EXPECT_EQ(catcher.Messages()[0].text, L"This song is already in the setlist.");
  EXPECT_TRUE(catcher.Messages()[0].warningIcon);
  EXPECT_EQ(TheShow().setlist.items.size(), 2u);
}

TEST_F(WindowCommands, AddingWithoutARegionInTheProjectAsksForASong) {
  EnterSetupPage(TheApp());
  RedrawFromState();
  MessageBoxCatcher catcher;
  Click(Controls().addSongButton);
  ASSERT_EQ(catcher.Messages().size(), 1u);
  EXPECT_EQ(catcher.Messages()[0].text, L"Choose a song first.");
  EXPECT_TRUE(TheShow().setlist.items.empty());
}

TEST_F(WindowCommands, ChoosingAShowDurationStoresIt) {
  AddRegions(1);
  ASSERT_TRUE(AddSong(TheShow().setlist, 1));
  EnterSetupPage(TheApp());
  RedrawFromState();
  // Entries are five minutes apart starting at 5, so index 11 is 5 + 11 * 5 = 60 minutes, kept as
  // 3600 seconds.
  const int hour = 11;  // the 60-minute entry
  ASSERT_EQ(ComboText(Controls().durationCombo, hour), L"1h00min");
  ChooseEntry(Controls().durationCombo, hour);
  EXPECT_EQ(TheInterface().snapshot.clock.durationSeconds, 3600.0);
  const std::optional<std::string> stored = host.Project().ExtStateValue("Gigbolt", "show_duration");
  ASSERT_TRUE(stored.has_value());
  // Parsed back to a number, so the check does not depend on how the stored text is formatted.
  EXPECT_EQ(std::stod(*stored), 3600.0);
}

class TrackCommands : public WindowCommands {
 protected:
  void SetUp() override {
    // Runs first because it loads the module and opens the window that the page change and redraw
    // below need.
    WindowCommands::SetUp();
    host.Project().AddTrack("Drums");
    host.Project().AddTrack("Bass");
    EnterSoundCheckPage(TheApp());
    RedrawFromState();
    ASSERT_EQ(TheInterface().trackRows.size(), 2u);
    host.ClearCalls();
  }
  void ClickTrackArea(int row, int fromRight) {
    HWND list = Controls().tracksList;
    RECT client{};
    GetClientRect(list, &client);
    // Aims at the middle of a 42-pixel row, so row 1 is hit at y = 63. The x position is measured
    // from the right edge, where the mute and solo areas sit. The sum counts from the top of the
    // list, so it holds only while the list is not scrolled.
    const LPARAM point = MAKELPARAM(client.right - fromRight, row * 42 + 21);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(list, WM_LBUTTONUP, 0, point);
  }
};

TEST_F(TrackCommands, AMuteClickTheHostRefusesChangesNothing) {
  // No redraw follows, so the click lands on a row whose track no longer exists.
  host.Project().RemoveTrack(1);  // the row is still shown, its track is gone
  ClickTrackArea(1, 60);
  EXPECT_FALSE(TheInterface().trackRows[1].muted);
  EXPECT_EQ(DirtyMarks(), 0);
}

TEST_F(TrackCommands, MuteAndSoloClicksReachTheHostAndTheRow) {
  ClickTrackArea(1, 60);  // the mute area
  EXPECT_TRUE(TheInterface().trackRows[1].muted);
  EXPECT_TRUE(host.Project().Track(1).mute);
  EXPECT_EQ(DirtyMarks(), 1);
  ClickTrackArea(0, 24);  // the solo area
  EXPECT_TRUE(TheInterface().trackRows[0].soloed);
  // The host keeps solo as a number rather than a flag, so any value but 0 counts as on.
  EXPECT_NE(host.Project().Track(0).solo, 0);
  ClickTrackArea(0, 100);  // the name: no command
  // Still the two marks from mute and solo; the click on the name added none.
  EXPECT_EQ(DirtyMarks(), 2);
}

}  // namespace
