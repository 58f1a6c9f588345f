// Play rate, repeat, smooth seek, time selection and time signature as the module drives the host.
#include "project/transport.h"

#include <cmath>
#include <limits>
#include <string>

#include "support/host_fixture.h"

namespace {

class TransportTest : public HostFixture {
 protected:
  void SetUp() override {
    // A known 0, so that the 1 forced by a rate change can be told from the user's value.
    host.SetConfigInt("audioprshift", 0);
    ASSERT_TRUE(LoadModule());
  }
  // Drops a smooth-seek value that a test stopped halfway may have left saved, so that the next
  // test can save its own.
  void TearDown() override { RestoreSmoothSeek(); }

  // A missing variable reads as -1, which none of the checks expects.
  int AudioPrShift() const { return host.ConfigInt("audioprshift").value_or(-1); }
};

// 1.0000005 is half a millionth away from one, so the host gets exactly 1. That counts as going
// back to normal speed, which is when the saved pitch setting returns.
TEST_F(TransportTest, ARateWithinAMillionthOfOneIsExactlyOneAndGivesThePitchSettingBack) {
  ASSERT_TRUE(SetMasterPlayRate(0.5));
  EXPECT_EQ(host.PlayRate(), 0.5);
  EXPECT_EQ(AudioPrShift(), 1);
  ASSERT_TRUE(SetMasterPlayRate(1.0000005));
  EXPECT_EQ(host.PlayRate(), 1.0);
  EXPECT_EQ(host.CallsNamed("CSurf_OnPlayRateChange").back().args, "1");
  EXPECT_EQ(AudioPrShift(), 0);
}

// Saving on each change would store the forced 1 at the second call, and the return to 1.0 would
// then give back 1 in place of the user's 0.
TEST_F(TransportTest, ThePitchSettingIsSavedOnlyBeforeTheFirstRateChange) {
  ASSERT_TRUE(SetMasterPlayRate(0.5));
  ASSERT_TRUE(SetMasterPlayRate(0.5));
  ASSERT_TRUE(SetMasterPlayRate(0.75));
  EXPECT_EQ(AudioPrShift(), 1);
  ASSERT_TRUE(SetMasterPlayRate(1.0));
  EXPECT_EQ(AudioPrShift(), 0);  // the value from before the first change, not the forced 1
}

TEST_F(TransportTest, ARateThatIsNotAPositiveNumberChangesNothing) {
  // Positive infinity passes a simple test for greater than zero, so it needs a check of its own.
  const double rates[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 0.0, -0.5};
  for (double rate : rates) {
    SCOPED_TRACE(rate);
    host.ClearCalls();
    EXPECT_FALSE(SetMasterPlayRate(rate));
    EXPECT_EQ(host.CallCount("CSurf_OnPlayRateChange"), 0);
    // The rate is refused before the pitch setting is even looked up, so nothing has been saved or
    // forced.
    EXPECT_EQ(host.CallCount("get_config_var"), 0);
    EXPECT_EQ(host.PlayRate(), 1.0);
    EXPECT_EQ(AudioPrShift(), 0);
  }
}

// A rate change has to force the pitch setting, so when that setting is missing or is not four
// bytes wide, the rate is refused as a whole and stays at 1.
TEST_F(TransportTest, WithoutAUsablePitchSettingTheRateIsNotChanged) {
  struct Case {
    const char* what;
    bool omitLookup;
    bool removeVariable;
    int size;
  };
  const Case cases[] = {{"no get_config_var", true, false, 4},
                        {"no audioprshift", false, true, 4},
                        {"audioprshift of 2 bytes", false, false, 2}};
  // SetUp has already loaded the module, and the changes below must be made before a load to take
  // effect.
  UnloadModule();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.omitLookup) host.Omit("get_config_var");
    if (c.removeVariable)
      host.RemoveConfigVar("audioprshift");
    else
      host.SetConfigVarSize("audioprshift", c.size);
    ASSERT_TRUE(LoadModule());
    EXPECT_FALSE(SetMasterPlayRate(0.5));
    EXPECT_EQ(host.PlayRate(), 1.0);
    // A removed variable has no value left to compare.
    if (!c.removeVariable) {
      EXPECT_EQ(AudioPrShift(), 0);
    }
    UnloadModule();
    // All three changes are undone whichever case ran, so the next one starts from a complete
    // host.
    host.Offer("get_config_var");
    host.SetConfigInt("audioprshift", 0);
    host.SetConfigVarSize("audioprshift", 4);
  }
}

TEST_F(TransportTest, UnloadGivesThePitchSettingBack) {
  ASSERT_TRUE(SetMasterPlayRate(1.25));
  EXPECT_EQ(AudioPrShift(), 1);
  UnloadModule();
  EXPECT_EQ(AudioPrShift(), 0);
}

// The host command only flips the state. Sent when repeat is already as wanted, it would turn it
// the wrong way, so the current state is read first.
TEST_F(TransportTest, SetRepeatSendsTheToggleOnlyWhenTheStateDiffers) {
  struct Case {
    bool initially;
    bool wanted;
    int commands;
  };
  const Case cases[] = {{true, true, 0}, {false, false, 0}, {false, true, 1}, {true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.initially) + "->" + std::to_string(c.wanted));
    host.SetRepeat(c.initially);
    host.ClearCalls();
    EXPECT_TRUE(SetRepeat(c.wanted));
    EXPECT_EQ(host.CallCount("Main_OnCommand"), c.commands);
    EXPECT_EQ(host.RepeatOn(), c.wanted);
    EXPECT_EQ(IsRepeatOn(), c.wanted);
  }
}

// The caller owns both flags, and the first call fills them. At the second call repeat is already
// off; reading it again would turn wasOn to false and lose the user's setting.
TEST_F(TransportTest, SaveAndDisableRepeatSavesOnceAndSwitchesRepeatOff) {
  host.SetRepeat(true);
  bool saved = false;
  bool wasOn = false;
  SaveAndDisableRepeat(saved, wasOn);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(wasOn);
  EXPECT_FALSE(host.RepeatOn());
  SaveAndDisableRepeat(saved, wasOn);  // already saved: the off state is not taken as the user's
  EXPECT_TRUE(wasOn);
  EXPECT_EQ(host.CallCount("Main_OnCommand"), 1);
}

// Plain functions with the host's signature, because Override takes a bare address.
double ZeroRate(ReaProject*) { return 0.0; }
double NanRate(ReaProject*) { return std::nan(""); }
double NegativeRate(ReaProject*) { return -2.0; }
double InfiniteRate(ReaProject*) { return std::numeric_limits<double>::infinity(); }
double SlowRate(ReaProject*) { return 0.75; }

TEST_F(TransportTest, AnUnusableReportedRateReadsAsOne) {
  struct Case {
    double (*fn)(ReaProject*);
    double expected;
  };
  const Case cases[] = {
      {ZeroRate, 1.0}, {NanRate, 1.0}, {NegativeRate, 1.0}, {InfiniteRate, 1.0}, {SlowRate, 0.75}};
  UnloadModule();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    host.Override("Master_GetPlayRate", reinterpret_cast<void*>(c.fn));
    ASSERT_TRUE(LoadModule());
    EXPECT_EQ(GetMasterPlayRate(), c.expected);
    UnloadModule();
  }
  // A host without the function must read the same as one that reports an unusable rate.
  host.Omit("Master_GetPlayRate");
  ASSERT_TRUE(LoadModule());
  EXPECT_EQ(GetMasterPlayRate(), 1.0);
}

// Switching on adds the two lowest bits and keeps the user's 4, giving 7. The 5 written later is
// neither saved nor corrected, so the restore goes back to 4.
TEST_F(TransportTest, SmoothSeekIsSavedOnceSwitchedOnAndGivenBack) {
  host.SetConfigInt("smoothseek", 4);
  ASSERT_TRUE(SaveAndEnableSmoothSeek());
  EXPECT_EQ(host.ConfigInt("smoothseek"), 7);
  host.SetConfigInt("smoothseek", 5);
  ASSERT_TRUE(SaveAndEnableSmoothSeek());  // already saved: untouched
  EXPECT_EQ(host.ConfigInt("smoothseek"), 5);
  EXPECT_TRUE(RestoreSmoothSeek());
  EXPECT_EQ(host.ConfigInt("smoothseek"), 4);
  EXPECT_FALSE(IsSmoothSeekSaved());

  ASSERT_TRUE(SaveAndEnableSmoothSeek());
  // At two bytes the variable is unusable, so the restore fails and the saved value is dropped all
  // the same. The save after it fails too and must not mark anything as saved.
  host.SetConfigVarSize("smoothseek", 2);
  EXPECT_FALSE(RestoreSmoothSeek());  // a failed restore still forgets
  EXPECT_FALSE(IsSmoothSeekSaved());
  EXPECT_FALSE(SaveAndEnableSmoothSeek());
  EXPECT_FALSE(IsSmoothSeekSaved());
}

TEST_F(TransportTest, ClearTimeSelectionEmptiesTheHostsSelection) {
  host.SetTimeSelection(4.0, 9.0);
  ClearTimeSelection();
  EXPECT_EQ(host.SelectionStart(), 0.0);
  EXPECT_EQ(host.SelectionEnd(), 0.0);
}

// 12 s lies after the change at 10 s and gets 6/8 at 90. 1 s lies before it and gets the base,
// whose tempo is 0: the 4/4 is still filled in, so callers have to look at valid first.
TEST_F(TransportTest, ATimeSignatureIsValidOnlyWithAKnownTempo) {
  host.Project().tempo.AddPoint({10.0, 90.0, 6, 8});
  const TimeSignature later = GetTimeSignatureAt(12.0);
  EXPECT_TRUE(later.valid);
  EXPECT_EQ(later.numerator, 6);
  EXPECT_EQ(later.denominator, 8);
  EXPECT_EQ(later.tempo, 90.0);

  host.Project().tempo.SetBase(0.0, 4, 4);
  const TimeSignature noTempo = GetTimeSignatureAt(1.0);
  EXPECT_FALSE(noTempo.valid);
  EXPECT_EQ(noTempo.numerator, 4);
  EXPECT_EQ(noTempo.denominator, 4);
}

// Starting at 3 s, 1.5 s of playing at normal rate gives 4.5 s. A paused transport does not count
// as playing.
TEST_F(TransportTest, PlayPositionAndStateComeFromTheHost) {
  EXPECT_FALSE(HostIsPlaying());
  host.SetEditCursor(3.0);
  host.Play();
  AdvanceMs(1500);
  EXPECT_TRUE(HostIsPlaying());
  EXPECT_DOUBLE_EQ(HostPlayPosition(), 4.5);
  host.Pause();
  EXPECT_FALSE(HostIsPlaying());
}

}  // namespace
