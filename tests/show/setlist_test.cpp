/*
 * Checks the setlist editing functions: a refused edit returns false and changes nothing, while an
 * accepted one keeps the current index on the same entry and auto-start flags off songs that
 * follow a pause. Lists are written as short text, "2 7* P" being song 2, song 7 with auto-start,
 * then a pause. SetlistFrom builds a list from such text, the edit runs, and Describe turns the
 * result back into text for comparison. The editing tests need only the list itself; the selection
 * tests at the end run on a host fixture, because selecting a song also moves the host's edit
 * cursor.
 */
#include "show/setlist.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/host_api.h"
#include "project/markers.h"
#include "support/module_host_fixture.h"
#include "support/setlist_text.h"

namespace {

struct Refusal {
  const char* name;
  const char* list;
  int currentIndex;
  // Returns the edit's own result, so one loop can run edits that take different arguments.
  std::function<bool(Setlist&)> edit;
};

TEST(SetlistEditing, EveryRefusalReturnsFalseAndLeavesTheListAlone) {
  // The two SelectItem cases capture this by reference, so it has to outlive the table of edits.
  ProjectReading reading;
  const Refusal cases[] = {
      {"AddSong of a song already there", "7 0", 0, [](Setlist& s) { return AddSong(s, 0); }},
      {"AddSong(-3)", "7", 0, [](Setlist& s) { return AddSong(s, -3); }},
      {"AddSong of a song already listed", "2 7* P", 1, [](Setlist& s) { return AddSong(s, 7); }},
      {"RemoveItem(-1)", "2 P 7", 1, [](Setlist& s) { return RemoveItem(s, -1); }},
      {"RemoveItem(count)", "2 P 7", 1, [](Setlist& s) { return RemoveItem(s, 3); }},
      {"RemoveItem on an empty list", "", -1, [](Setlist& s) { return RemoveItem(s, 0); }},
      {"MoveItemUp(0)", "2 P 7", 1, [](Setlist& s) { return MoveItemUp(s, 0); }},
      {"MoveItemUp(-1)", "2 P 7", 1, [](Setlist& s) { return MoveItemUp(s, -1); }},
      {"MoveItemUp(count)", "2 P 7", 1, [](Setlist& s) { return MoveItemUp(s, 3); }},
      {"MoveItemDown(-1)", "2 P 7", 1, [](Setlist& s) { return MoveItemDown(s, -1); }},
      {"MoveItemDown(last)", "2 P 7", 1, [](Setlist& s) { return MoveItemDown(s, 2); }},
      {"MoveItemDown(count)", "2 P 7", 1, [](Setlist& s) { return MoveItemDown(s, 3); }},
      {"ToggleAutoStart(-1)", "2 P 7 8", 0, [](Setlist& s) { return ToggleAutoStart(s, -1); }},
      {"ToggleAutoStart(count)", "2 P 7 8", 0, [](Setlist& s) { return ToggleAutoStart(s, 4); }},
      {"ToggleAutoStart of a pause", "2 P 7 8", 0, [](Setlist& s) { return ToggleAutoStart(s, 1); }},
      {"ToggleAutoStart after a pause", "2 P 7 8", 0, [](Setlist& s) { return ToggleAutoStart(s, 2); }},
      {"SelectItem(-1)", "2 P", 0, [&reading](Setlist& s) { return SelectItem(s, -1, reading); }},
      {"SelectItem(count)", "2 P", 0, [&reading](Setlist& s) { return SelectItem(s, 2, reading); }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list for each case, so a change wrongly made by one edit cannot leak into the next.
    Setlist setlist = SetlistFrom(c.list, c.currentIndex);
    EXPECT_FALSE(c.edit(setlist));
    // The comparison is on text, so a case's list must be spelt exactly as Describe prints it.
    EXPECT_EQ(Describe(setlist), c.list);
    EXPECT_EQ(setlist.currentIndex, c.currentIndex);
  }
}

// However many additions a phone sends, the list stops growing at its bound.
TEST(SetlistEditing, AFullListRefusesSongsAndPausesAndStaysAsItWas) {
  Setlist setlist;
  // Even steps add a pause and odd steps add song i, so no song id repeats and the bound is the
  // sole limit being met.
  for (int i = 0; i < kMaxSetlistItems; ++i)
    ASSERT_TRUE(i % 2 == 0 ? AddPause(setlist) : AddSong(setlist, i));
  const Setlist full = setlist;
  EXPECT_FALSE(AddPause(setlist));
  // The loop used ids below kMaxSetlistItems, so this id is new and the refusal can't be put down
  // to a duplicate.
  EXPECT_FALSE(AddSong(setlist, kMaxSetlistItems + 1));
  EXPECT_EQ(Describe(setlist), Describe(full));
  // Freeing one place makes an addition succeed again, which shows that the length caused the
  // refusals.
  ASSERT_TRUE(RemoveItem(setlist, 0));
  EXPECT_TRUE(AddPause(setlist));
}

TEST(SetlistEditing, AddingToAnEmptyListMakesTheFirstEntryCurrent) {
  Setlist pauseFirst;
  EXPECT_TRUE(AddPause(pauseFirst));
  EXPECT_EQ(Describe(pauseFirst), "P");
  EXPECT_EQ(pauseFirst.currentIndex, 0);

  Setlist songFirst;
  EXPECT_TRUE(AddSong(songFirst, 7));
  EXPECT_TRUE(AddPause(songFirst));
  EXPECT_TRUE(AddPause(songFirst));  // pauses may repeat; only songs are unique
  EXPECT_TRUE(AddSong(songFirst, 8));
  EXPECT_TRUE(AddSong(songFirst, 0));  // the host numbers regions from 0
  EXPECT_EQ(Describe(songFirst), "7 P P 8 0");
  EXPECT_EQ(songFirst.currentIndex, 0);
}

TEST(SetlistEditing, RemoveItemKeepsTheCurrentEntry) {
  struct Case {
    const char* list;
    int current;
    int removed;
    const char* after;
    int expectedCurrent;
  };
  // The current index follows its entry: with "4 5 6 7" and 6 current at 2, removing index 0
  // shifts 6 to index 1. If the current entry itself goes, the index stays put unless it would
  // fall off the end; an emptied list has -1.
  const Case cases[] = {
      {"4", 0, 0, "", -1},             // the only entry
      {"4 5 6 7", 3, 3, "4 5 6", 2},   // the last entry while current: the new last one
      {"4 5 6 7", 1, 1, "4 6 7", 1},   // the current one: its follower takes its place
      {"4 5 6 7", 2, 0, "5 6 7", 1},   // before the current one
      {"4 5 6 7", 1, 3, "4 5 6", 1},   // after the current one
      {"P 5 6* 7", 0, 1, "P 6 7", 0},  // a song now after a pause loses its auto-start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " remove " + std::to_string(c.removed));
    Setlist setlist = SetlistFrom(c.list, c.current);
    EXPECT_TRUE(RemoveItem(setlist, c.removed));
    EXPECT_EQ(Describe(setlist), c.after);
    EXPECT_EQ(setlist.currentIndex, c.expectedCurrent);
  }
}

TEST(SetlistEditing, MovingAnEntryKeepsTheCurrentEntry) {
  struct Case {
    bool up;
    int moved;
    int current;
    const char* after;
    int expectedCurrent;
  };
  // Moving index 2 up and moving index 1 down are the same swap of 5 and 6, so both directions
  // expect "4 6 5 7" and the same index changes.
  const Case cases[] = {
      {true, 2, 2, "4 6 5 7", 1},  // the moved entry was current
      {true, 2, 1, "4 6 5 7", 2},  // the entry it passed was current
      {true, 2, 3, "4 6 5 7", 3},  // neither
      {false, 1, 1, "4 6 5 7", 2}, {false, 1, 2, "4 6 5 7", 1}, {false, 1, 0, "4 6 5 7", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.up ? "up " : "down ") + std::to_string(c.moved) + " current " +
                 std::to_string(c.current));
    Setlist setlist = SetlistFrom("4 5 6 7", c.current);
    EXPECT_TRUE(c.up ? MoveItemUp(setlist, c.moved) : MoveItemDown(setlist, c.moved));
    EXPECT_EQ(Describe(setlist), c.after);
    EXPECT_EQ(setlist.currentIndex, c.expectedCurrent);
  }
}

TEST(SetlistEditing, AutoStartIsClearedOnlyWhereAPauseComesFirst) {
  Setlist setlist = SetlistFrom("1* 2*");
  EXPECT_TRUE(MoveItemDown(setlist, 0));
  EXPECT_EQ(Describe(setlist), "2* 1*");  // the first entry may keep its flag
  EXPECT_TRUE(AddPause(setlist));
  // The pause goes from index 2 to 1 and now precedes song 1, which loses its flag; song 2 is
  // still first and keeps its own.
  EXPECT_TRUE(MoveItemUp(setlist, 2));
  EXPECT_EQ(Describe(setlist), "2* P 1");
  // Now the pause leads and song 2 follows it, so 2 loses its flag too. Song 1 no longer follows a
  // pause, yet stays cleared.
  EXPECT_TRUE(MoveItemUp(setlist, 1));
  EXPECT_EQ(Describe(setlist), "P 2 1");  // the flag lost after the pause does not come back

  Setlist toggled = SetlistFrom("3 4");
  EXPECT_TRUE(ToggleAutoStart(toggled, 0));
  EXPECT_TRUE(ToggleAutoStart(toggled, 1));
  EXPECT_EQ(Describe(toggled), "3* 4*");
  EXPECT_TRUE(ToggleAutoStart(toggled, 1));
  EXPECT_EQ(Describe(toggled), "3* 4");
}

TEST(SetlistEditing, NormaliseClearsFlagsOnAndAfterPausesAndSetsNone) {
  Setlist setlist;
  // Built by hand, since the flags on the first pause and on song 3 break the rule the edits keep.
  // Song 4 follows a song, so its flag must survive, and song 5 must not gain one.
  setlist.items = {
      {-1, true, true}, {3, false, true}, {4, false, true}, {-1, true, false}, {5, false, false}};
  setlist.currentIndex = 0;
  NormaliseAutoStart(setlist);
  EXPECT_EQ(Describe(setlist), "P 3 4* P 5");
  // Read from the item itself, so the check on the pause's flag doesn't depend on how Describe
  // prints pauses.
  EXPECT_FALSE(setlist.items[0].autoStart);
}

class SelectItemTest : public ModuleHostFixture {
 protected:
  ProjectReading reading;
};

TEST_F(SelectItemTest, ASongMovesTheEditCursorToItsRegionAndBecomesCurrent) {
  host.Project().AddRegion(3, "Opener", 12.5, 200.0);
  host.Project().AddRegion(5, "Closer", 300.0, 500.0);
  Setlist setlist = SetlistFrom("5 P 3");
  ASSERT_TRUE(SelectItem(setlist, 2, reading));
  EXPECT_EQ(setlist.currentIndex, 2);
  // Fatal on a wrong count, because the next line indexes the first recorded call.
  ASSERT_EQ(host.CallCount("SetEditCurPos"), 1);
  EXPECT_EQ(host.CallsNamed("SetEditCurPos")[0].args, "12.5,1,0");  // move the view, no seek-play
  EXPECT_DOUBLE_EQ(host.EditCursor(), 12.5);
}

TEST_F(SelectItemTest, APauseBecomesCurrentWithoutTouchingTheEditCursor) {
  host.Project().AddRegion(5, "Closer", 300.0, 500.0);
  Setlist setlist = SetlistFrom("5 P");
  ASSERT_TRUE(SelectItem(setlist, 1, reading));
  EXPECT_EQ(setlist.currentIndex, 1);
  EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
}

TEST_F(SelectItemTest, ASongWhoseRegionIsGoneRefuses) {
  host.Project().AddRegion(5, "Closer", 300.0, 500.0);
  Setlist setlist = SetlistFrom("5 7");
  // The refusal must come before either effect: the current index stays at 0 and the cursor is not
  // moved.
  EXPECT_FALSE(SelectItem(setlist, 1, reading));  // region 7 was deleted from the project
  EXPECT_EQ(setlist.currentIndex, 0);
  EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
}

}  // namespace
