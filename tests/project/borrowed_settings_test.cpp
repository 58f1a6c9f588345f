// The keeper of the host settings the module borrows: what the user had is recorded before the first
// borrow and comes back when the borrower lets go, whoever borrowed next.
#include "project/borrowed_settings.h"

#include <cmath>
#include <limits>
#include <string>

#include "support/host_fixture.h"

namespace {

// Drives the borrow and give-back functions on the loaded module's TheApp().settings and then
// reads the fake host to see what they did. The settings are the play rate with the audioprshift
// value that goes with it, repeat, smooth seek, the edit cursor and the time selection, taken in
// the name of a Borrower. Expected values are paired with counts of host calls where a needless or
// premature call would not show in the value. A test that changes which functions the host offers
// unloads the module first and loads it again afterwards.
class BorrowedSettingsTest : public HostFixture {
 protected:
  // Starting from 0 makes the 1 that a changed rate forces, and its later return, visible.
  void SetUp() override {
    host.SetConfigInt("audioprshift", 0);
    ASSERT_TRUE(LoadModule());
  }

  // Gives -1 when the host has no such integer, which equals neither the 0 nor the 1 the tests
  // expect, so a missing variable fails the comparison.
  int AudioPrShift() const { return host.ConfigInt("audioprshift").value_or(-1); }
};

TEST_F(BorrowedSettingsTest, ARateWithinAMillionthOfOneIsExactlyOneAndGivesThePitchSettingBack) {
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 0.5));
  EXPECT_EQ(host.PlayRate(), 0.5);
  EXPECT_EQ(AudioPrShift(), 1);
  // The difference from one is 0.0000005, half a millionth, so the request counts as one.
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 1.0000005));
  EXPECT_EQ(host.PlayRate(), 1.0);
  EXPECT_EQ(host.CallsNamed("CSurf_OnPlayRateChange").back().args, "1");
  // No GiveBack has been called: reaching one is enough by itself to restore the pitch setting.
  EXPECT_EQ(AudioPrShift(), 0);
}

TEST_F(BorrowedSettingsTest, ThePitchSettingIsSavedOnlyBeforeTheFirstRateChange) {
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 0.5));
  // By now audioprshift holds the forced 1. Recording it again here would make 1 pass for the
  // user's value, and the last check would see 1 instead of 0.
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 0.5));
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 0.75));
  EXPECT_EQ(AudioPrShift(), 1);
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 1.0));
  EXPECT_EQ(AudioPrShift(), 0);  // the value from before the first change, not the forced 1
}

TEST_F(BorrowedSettingsTest, ARateThatIsNotAPositiveNumberChangesNothing) {
  // NaN makes every ordered comparison false and positive infinity is greater than zero, so a
  // plain test against zero does not cover the whole list.
  const double rates[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 0.0, -0.5};
  for (double rate : rates) {
    SCOPED_TRACE(rate);
    // Loading the module makes host calls too; the counts below must belong to this rate alone.
    host.ClearCalls();
    EXPECT_FALSE(BorrowRate(TheApp().settings, Borrower::Practise, rate));
    EXPECT_EQ(host.CallCount("CSurf_OnPlayRateChange"), 0);
    // No lookup at all shows that the rate is turned down before the pitch setting is touched.
    EXPECT_EQ(host.CallCount("get_config_var"), 0);
    EXPECT_EQ(host.PlayRate(), 1.0);
    EXPECT_EQ(AudioPrShift(), 0);
  }
}

TEST_F(BorrowedSettingsTest, WithoutAUsablePitchSettingTheRateIsNotChanged) {
  struct Case {
    const char* what;
    bool omitLookup;
    bool removeVariable;
    // Bytes given to the host variable; 4 is the usable size, 2 the refused one.
    int size;
  };
  const Case cases[] = {{"no get_config_var", true, false, 4},
                        {"no audioprshift", false, true, 4},
                        {"audioprshift of 2 bytes", false, false, 2}};
  // Each case alters the host while no module is loaded, so the module meets the altered host when
  // it loads.
  UnloadModule();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.omitLookup) host.Omit("get_config_var");
    if (c.removeVariable)
      host.RemoveConfigVar("audioprshift");
    else
      host.SetConfigVarSize("audioprshift", c.size);
    ASSERT_TRUE(LoadModule());
    EXPECT_FALSE(BorrowRate(TheApp().settings, Borrower::Practise, 0.5));
    EXPECT_EQ(host.PlayRate(), 1.0);
    // A removed variable has no value left to compare.
    if (!c.removeVariable) {
      EXPECT_EQ(AudioPrShift(), 0);
    }
    UnloadModule();
    // Puts the host back for the next case. Without it the second case would be refused for the
    // missing function and say nothing about the missing variable.
    host.Offer("get_config_var");
    host.SetConfigInt("audioprshift", 0);
    host.SetConfigVarSize("audioprshift", 4);
  }
}

// The rate is still borrowed at unload and no GiveBack comes first, so unloading has to return the
// setting itself.
TEST_F(BorrowedSettingsTest, UnloadGivesThePitchSettingBack) {
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 1.25));
  EXPECT_EQ(AudioPrShift(), 1);
  UnloadModule();
  EXPECT_EQ(AudioPrShift(), 0);
}

TEST_F(BorrowedSettingsTest, RepeatIsRecordedOnceAndGivenBack) {
  host.SetRepeat(true);
  host.ClearCalls();
  BorrowRepeat(TheApp().settings, Borrower::Live, false);
  EXPECT_TRUE(Holds(TheApp().settings, Borrower::Live));
  EXPECT_FALSE(host.RepeatOn());
  BorrowRepeat(TheApp().settings, Borrower::Live,
               false);  // already borrowed: the off state is not taken as the user's
  // The one command switches repeat off at the first borrow; the second borrow sends none.
  EXPECT_EQ(host.CallCount("Main_OnCommand"), 1);
  GiveBack(TheApp().settings, Borrower::Live);
  EXPECT_TRUE(host.RepeatOn());
  EXPECT_FALSE(Holds(TheApp().settings, Borrower::Live));
}

TEST_F(BorrowedSettingsTest, SmoothSeekIsRecordedOnceSwitchedOnAndGivenBack) {
  host.SetConfigInt("smoothseek", 4);
  ASSERT_TRUE(BorrowSmoothSeek(TheApp().settings, Borrower::Live));
  // 7 is 4 with the two lowest bits set as well, so the bit the user had stays.
  EXPECT_EQ(host.ConfigInt("smoothseek"), 7);
  // A change made while the setting is borrowed. The second borrow must not raise it to 7, and the
  // give-back returns 4, the value from before the first borrow, not this 5.
  host.SetConfigInt("smoothseek", 5);
  ASSERT_TRUE(BorrowSmoothSeek(TheApp().settings, Borrower::Live));  // already borrowed: untouched
  EXPECT_EQ(host.ConfigInt("smoothseek"), 5);
  GiveBackSmoothSeek(TheApp().settings);
  EXPECT_EQ(host.ConfigInt("smoothseek"), 4);
  EXPECT_FALSE(HoldsSmoothSeek(TheApp().settings));

  ASSERT_TRUE(BorrowSmoothSeek(TheApp().settings, Borrower::Live));
  host.SetConfigVarSize("smoothseek", 2);
  GiveBackSmoothSeek(TheApp().settings);  // a failed give-back still forgets
  EXPECT_FALSE(HoldsSmoothSeek(TheApp().settings));
  // A refused borrow must record nothing, or a later give-back would have something false to
  // return.
  EXPECT_FALSE(BorrowSmoothSeek(TheApp().settings, Borrower::Live));
  EXPECT_FALSE(HoldsSmoothSeek(TheApp().settings));
}

TEST_F(BorrowedSettingsTest, EveryBorrowedSettingComesBackAsTheUserHadIt) {
  host.SetRepeat(true);
  host.SetTimeSelection(4.0, 9.0);
  host.SetConfigInt("smoothseek", 4);
  host.SetEditCursor(2.5);
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Practise, 0.75));
  BorrowCursor(TheApp().settings, Borrower::Practise);
  BorrowRepeat(TheApp().settings, Borrower::Practise, false);
  BorrowSelection(TheApp().settings, Borrower::Practise, TimeRange{1.0, 2.0});
  // Moves the cursor off the recorded 2.5 so that its return can be seen.
  host.SetEditCursor(6.0);
  // The show takes over from the run: the user's values stay the ones recorded first.
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Live, 1.0));
  // The selection passes to the show with an empty range; what was recorded stays 4.0 to 9.0, not
  // the run's 1.0 to 2.0.
  BorrowSelection(TheApp().settings, Borrower::Live, TimeRange{});
  ASSERT_TRUE(BorrowSmoothSeek(TheApp().settings, Borrower::Live));
  EXPECT_TRUE(Holds(TheApp().settings, Borrower::Live));
  EXPECT_TRUE(Holds(TheApp().settings, Borrower::Practise));  // the cursor and repeat are still the run's
  // Returns the rate, selection and smooth seek, which the show holds; the run's give-back then
  // returns the cursor and repeat.
  GiveBack(TheApp().settings, Borrower::Live);
  GiveBack(TheApp().settings, Borrower::Practise);
  EXPECT_EQ(host.PlayRate(), 1.0);
  EXPECT_EQ(AudioPrShift(), 0);
  EXPECT_TRUE(host.RepeatOn());
  EXPECT_EQ(host.SelectionStart(), 4.0);
  EXPECT_EQ(host.SelectionEnd(), 9.0);
  EXPECT_EQ(host.ConfigInt("smoothseek"), 4);
  // Nothing plays, so the position is that of the edit cursor: 2.5 again, not 6.0.
  EXPECT_DOUBLE_EQ(HostPlayPosition(), 2.5);
  // A setting nobody holds must not count as held by None.
  EXPECT_FALSE(Holds(TheApp().settings, Borrower::None));
}

// With 0.9 recorded, giving back the user's rate can be told from merely resetting it to one.
TEST_F(BorrowedSettingsTest, AUserRateOtherThanOneComesBackAfterASongAtOne) {
  host.SetPlayRate(0.9);
  ASSERT_TRUE(BorrowRate(TheApp().settings, Borrower::Live, 1.0));
  EXPECT_EQ(host.PlayRate(), 1.0);
  GiveBack(TheApp().settings, Borrower::Live);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 0.9);
}

}  // namespace
