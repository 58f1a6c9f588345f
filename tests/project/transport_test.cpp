// Play rate, repeat, time selection and time signature as the module drives the host.
#include "project/transport.h"

#include <cmath>
#include <limits>
#include <string>

#include "support/host_fixture.h"

namespace {

// Checks the thin layer between the module and the host's transport: setting repeat, reading the
// play rate, clearing the time selection, and reading the time signature, position and play state.
// State is set on the fake host, one transport function is called, and its result or the host's
// new state is compared. The rate test reloads the module for each replacement function; the
// others use the module loaded in SetUp.
class TransportTest : public HostFixture {
 protected:
  void SetUp() override {
    host.SetConfigInt("audioprshift", 0);
    ASSERT_TRUE(LoadModule());
  }
};

// The host command flips repeat rather than setting it, so sending it when the state already fits
// would turn it the wrong way. Hence the rows with equal states expect 0 commands.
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

// Plain functions, because Override takes the address of a replacement for the host's own.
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
  // A replacement has to be in place before the module loads, so each case loads and unloads it.
  UnloadModule();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    host.Override("Master_GetPlayRate", reinterpret_cast<void*>(c.fn));
    ASSERT_TRUE(LoadModule());
    EXPECT_EQ(GetMasterPlayRate(), c.expected);
    UnloadModule();
  }
  // A host without the function reads as one too, like a host that reports an unusable rate.
  host.Omit("Master_GetPlayRate");
  ASSERT_TRUE(LoadModule());
  EXPECT_EQ(GetMasterPlayRate(), 1.0);
}

TEST_F(TransportTest, ClearTimeSelectionEmptiesTheHostsSelection) {
  host.SetTimeSelection(4.0, 9.0);
  ClearTimeSelection();
  EXPECT_EQ(host.SelectionStart(), 0.0);
  EXPECT_EQ(host.SelectionEnd(), 0.0);
}

TEST_F(TransportTest, ATimeSignatureIsValidOnlyWithAKnownTempo) {
  // The change lies at 10.0, so 12.0 sees 6/8 at 90, while the question at 1.0 below falls before
  // it and gets the base.
  host.Project().tempo.AddPoint({10.0, 90.0, 6, 8});
  const TimeSignature later = GetTimeSignatureAt(12.0);
  EXPECT_TRUE(later.valid);
  EXPECT_EQ(later.numerator, 6);
  EXPECT_EQ(later.denominator, 8);
  EXPECT_EQ(later.tempo, 90.0);

  // With a base tempo of 0 the 4/4 is still reported; valid alone tells the caller not to count
  // with it.
  host.Project().tempo.SetBase(0.0, 4, 4);
  const TimeSignature noTempo = GetTimeSignatureAt(1.0);
  EXPECT_FALSE(noTempo.valid);
  EXPECT_EQ(noTempo.numerator, 4);
  EXPECT_EQ(noTempo.denominator, 4);
}

TEST_F(TransportTest, PlayPositionAndStateComeFromTheHost) {
  EXPECT_FALSE(HostIsPlaying());
  host.SetEditCursor(3.0);
  host.Play();
  AdvanceMs(1500);
  EXPECT_TRUE(HostIsPlaying());
  // 3.0 plus 1500 ms at normal rate is 4.5.
  EXPECT_DOUBLE_EQ(HostPlayPosition(), 4.5);
  host.Pause();
  // Paused counts as not playing, though the host is not stopped.
  EXPECT_FALSE(HostIsPlaying());
}

}  // namespace
