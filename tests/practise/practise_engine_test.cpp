#include "support/app_access.h"
#include "practise/practise_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/interface_state.h"
#include "app/operations.h"
#include "host/host_api.h"
#include "practise/count_in_click.h"
#include "project/borrowed_settings.h"
#include "support/host_fixture.h"
#include "support/temp_folder.h"

namespace {

// One song, region 1 from 10 s to 50 s, with sections at 20 s and 30 s; the host's repeat is off,
// "projmetroen" has the count-in bit (8) set and "preroll" its bit 0, so every change shows.
class PractiseTest : public HostFixture {
 protected:
  // The choice of song follows the load because a fresh module starts with nothing chosen. The
  // calls are cleared last, so that a test counts its own and not those made while loading.
  void SetUp() override {
    standin::FakeProject& project = host.Project();
    project.AddRegion(1, "Song", 10.0, 50.0);
    project.AddMarker(1, "Verse", 20.0);
    project.AddMarker(2, "Chorus", 30.0);
    project.AddRegion(2, "Other", 60.0, 90.0);
    project.AddMarker(3, "Elsewhere", 70.0);
    host.SetConfigInt("projmetroen", kMetronome);
    host.SetConfigInt("preroll", kPreroll);
    ASSERT_TRUE(LoadModule());
    TheInterface().practiseRegionId = 1;
    host.ClearCalls();
  }

  // Also runs after the test that has already unloaded the module itself, so unloading twice has
  // to be harmless.
  void TearDown() override { UnloadModule(); }

  void SetTempo(double bpm) { host.Project().tempo.SetBase(bpm, 4, 4); }

  // The host as the user had it before the run.
  void ExpectHostSettingsUntouched(bool repeat = false) {
    EXPECT_EQ(host.ConfigInt("projmetroen"), kMetronome);
    EXPECT_EQ(host.ConfigInt("preroll"), kPreroll);
    EXPECT_EQ(host.RepeatOn(), repeat);
  }

  // Reads the module's own state, so it can be used only while the module is loaded.
  void ExpectIdle() {
    EXPECT_FALSE(ThePractise().active);
    EXPECT_FALSE(ThePractise().countingIn);
    EXPECT_FALSE(ThePractise().playing);
    EXPECT_FALSE(Holds(TheApp().settings, Borrower::Practise)) << "a run that ended holds no host setting";
  }

  // 76 in total. A run clears the 8 and leaves 68, so comparing the whole value also shows a
  // neighbouring bit that was lost on the way back.
  static constexpr int kMetronome = 4 | 8 | 64;
  static constexpr int kPreroll = 1 | 2;

  ScopedTempFolder folder;
};

// The second case plays at 90 × 0.75 = 67.5 beats a minute, so a beat lasts 888.9 ms and eight
// last 7111.1, held as 7111. In both cases the deadline comes about 10 ms before the end of the
// click file, which has 480 frames beyond its last beat.
TEST_F(PractiseTest, CountInDeadlineFollowsTempoRateAndBeats) {
  const struct {
    double bpm;
    double rate;
    int beats;
    std::uint64_t deadlineMs;
    std::uint32_t frames;  // beats × spacing at rate × tempo, plus the last click's 480
  } cases[] = {
      {120.0, 1.0, 4, 2000, 4 * 24000 + 480},
      {90.0, 0.75, 8, 7111, 8 * 42667 + 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bpm);
    SetTempo(c.bpm);
    TheInterface().practiseRate = c.rate;
    TheInterface().preCountBeats = c.beats;
    const std::uint64_t started = clock.tickMs;
    PractisePlay(TheApp());
    ASSERT_TRUE(ThePractise().countingIn);
    EXPECT_EQ(ThePractise().deadlineTick - started, c.deadlineMs);
    ASSERT_TRUE(host.PreviewPlaying());
    EXPECT_EQ(host.LastPreview()->wav.frames, c.frames);
    // The cursor already stands at the start point during the count-in, while the transport has
    // not started.
    EXPECT_EQ(host.EditCursor(), 10.0);
    EXPECT_FALSE(host.IsPlaying());

    // One millisecond short of the deadline the tick must change nothing; on the exact millisecond
    // below it must start the song and stop the preview.
    AdvanceMs(c.deadlineMs - 1);
    PractiseTick(ThePractise());
    EXPECT_TRUE(ThePractise().countingIn);
    EXPECT_FALSE(host.IsPlaying());
    EXPECT_TRUE(host.PreviewPlaying());

    AdvanceMs(1);
    PractiseTick(ThePractise());
    EXPECT_FALSE(ThePractise().countingIn);
    EXPECT_TRUE(ThePractise().playing);
    EXPECT_FALSE(host.PreviewPlaying());
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_DOUBLE_EQ(host.PlayPosition(), 10.0);

    host.Stop();
    // The next case needs this run ended, since PractisePlay does nothing while one is active.
    StopPractise(ThePractise());
    ExpectIdle();
    ExpectHostSettingsUntouched();
  }
  EXPECT_TRUE(host.Faults().empty());
}

// Choices count the markers inside the song from 0, so {0, 1} is Verse to Chorus, 20 to 30. An
// index outside that range is read by its side: {7, 9} becomes 10 as the start and 50 as the stop.
TEST_F(PractiseTest, MarkerChoicesPickTheSectionAndAnythingOutsideMeansTheSongsEnds) {
  const struct {
    int startChoice;
    int stopChoice;
    double start;
    double stop;
  } cases[] = {
      {-2, -1, 10.0, 50.0},  // the page's "START OF SONG" and "END OF SONG"
      {0, 1, 20.0, 30.0},   {1, -1, 30.0, 50.0},
      {-2, 0, 10.0, 20.0},  {2, 1, 10.0, 30.0},  // only two markers: index 2 is the song's start
      {7, 9, 10.0, 50.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.startChoice << " to " << c.stopChoice);
    TheInterface().practiseStartChoice = c.startChoice;
    TheInterface().practiseStopChoice = c.stopChoice;
    PractisePlay(TheApp());
    ASSERT_TRUE(ThePractise().playing);
    EXPECT_EQ(ThePractise().startPos, c.start);
    EXPECT_EQ(ThePractise().stopPos, c.stop);
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_DOUBLE_EQ(host.PlayPosition(), c.start);
    host.Stop();
    StopPractise(ThePractise());
  }
}

// The rows follow the order of the checks: the selection is judged before the tempo is read, the
// pre-count and the rate after it. All of them refuse before the cursor, the transport or a
// setting is touched.
TEST_F(PractiseTest, SelectionsThatCannotRunChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    int regionId;
    int startChoice;
    int stopChoice;
    int beats;
    double rate;
    bool tempoRead;  // the run got as far as asking for the tempo
  } cases[] = {
      {"start marker after the stop marker", 1, 1, 0, 0, 1.0, false},
      {"start and stop on the same marker", 1, 0, 0, 4, 1.0, false},
      {"no song chosen", -1, -2, -1, 0, 1.0, false},
      {"a region number the project lacks", 7, -2, -1, 0, 1.0, false},
      {"a pre-count of 3", 1, -2, -1, 3, 1.0, true},
      {"a pre-count of 16", 1, -2, -1, 16, 1.0, true},
      {"rate 0", 1, -2, -1, 0, 0.0, true},
      {"rate not a number", 1, -2, -1, 4, nan, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row sets all five choices, because the interface keeps those of the row before.
    TheInterface().practiseRegionId = c.regionId;
    TheInterface().practiseStartChoice = c.startChoice;
    TheInterface().practiseStopChoice = c.stopChoice;
    TheInterface().preCountBeats = c.beats;
    TheInterface().practiseRate = c.rate;
    host.ClearCalls();
    PractisePlay(TheApp());
    ExpectIdle();
    // The tempo is read only on the way to the tempo message: before it, nothing could be shown.
    EXPECT_EQ(host.CallCount("TimeMap_GetDividedBpmAtTime"), c.tempoRead ? 1 : 0);
    EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
    EXPECT_EQ(host.CallCount("Main_OnCommand"), 0);
    EXPECT_EQ(host.CallCount("OnPlayButton"), 0);
    EXPECT_EQ(host.PreviewsStarted(), 0);
    ExpectHostSettingsUntouched();
  }
}

// Selection, rate and pre-count are all good here, so the tempo alone refuses the run.
TEST_F(PractiseTest, WithoutATempoAtTheStartNothingRuns) {
  SetTempo(0.0);  // the host reads a divided tempo of 0
  TheInterface().preCountBeats = 4;
  PractisePlay(TheApp());
  ExpectIdle();
  EXPECT_EQ(host.CallCount("TimeMap_GetDividedBpmAtTime"), 1);
  EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
  EXPECT_EQ(host.PreviewsStarted(), 0);
  ExpectHostSettingsUntouched();
}

TEST_F(PractiseTest, ATemporaryFolderThatCannotTakeTheClickRefusesTheRunAndRestoresTheHost) {
  ScopedTempFolder missing(folder.Path() / "not-there");
  // A pre-count is needed to reach the failure, since a run without one writes no click file.
  TheInterface().preCountBeats = 4;
  PractisePlay(TheApp());
  ExpectIdle();
  // The reason can still be read after the run has ended, which lets the caller tell this refusal
  // from the others.
  EXPECT_EQ(LastCountInFailure(ThePractise().countIn), CountInFailure::TempFolder);
  EXPECT_EQ(host.PreviewsStarted(), 0);
  EXPECT_EQ(host.CallCount("OnPlayButton"), 0);
  ExpectHostSettingsUntouched();
}

TEST_F(PractiseTest, LoopedRunIsLeftToTheHostsRepeatAndItsStopRestoresTheSettings) {
  ThePractise().loop = true;
  TheInterface().loop = true;
  TheInterface().practiseStartChoice = 0;
  TheInterface().practiseStopChoice = 1;
  PractisePlay(TheApp());
  ASSERT_TRUE(ThePractise().playing);
  EXPECT_EQ(host.SelectionStart(), 20.0);
  EXPECT_EQ(host.SelectionEnd(), 30.0);
  EXPECT_TRUE(host.RepeatOn());
  // 76 becomes 68 here and 3 becomes 2 below: one bit of each setting is cleared for the run and
  // the rest stay as the user had them.
  EXPECT_EQ(host.ConfigInt("projmetroen"), kMetronome & ~8);
  EXPECT_EQ(host.ConfigInt("preroll"), kPreroll & ~1);

  // 25 s of playing wraps the 10 s section twice; the tick never stops a looped run.
  for (int i = 0; i < 250; ++i) {
    AdvanceMs(100);
    PractiseTick(ThePractise());
  }
  EXPECT_TRUE(ThePractise().playing);
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_GE(host.PlayPosition(), 20.0);
  EXPECT_LT(host.PlayPosition(), 30.0);
  // Even a play position moved past the stop point by the user leaves a looped run playing.
  host.Seek(35.0);
  AdvanceMs(100);
  PractiseTick(ThePractise());
  EXPECT_TRUE(ThePractise().playing);
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_EQ(host.CallCount("OnStopButton"), 0);

  // The page's stop: the transport first, then the engine.
  host.Stop();
  StopPractise(ThePractise());
  ExpectIdle();
  ExpectHostSettingsUntouched();
}

// Repeat starts on, the opposite of the fixture's default, so a run that simply left it off would
// be noticed at the end.
TEST_F(PractiseTest, UnloopedRunStopsAtTheStopPointAndGivesRepeatBack) {
  host.SetRepeat(true);
  TheInterface().practiseStartChoice = 0;
  TheInterface().practiseStopChoice = 1;
  PractisePlay(TheApp());
  ASSERT_TRUE(ThePractise().playing);
  EXPECT_FALSE(host.RepeatOn()) << "a run that does not loop plays through once";

  // From 20 s this reaches 29.99, just short of the stop point at 30; the next 20 ms pass it, to
  // 30.01.
  AdvanceMs(9990);
  PractiseTick(ThePractise());
  EXPECT_TRUE(ThePractise().playing);
  EXPECT_EQ(host.CallCount("OnStopButton"), 0);
  AdvanceMs(20);
  PractiseTick(ThePractise());
  EXPECT_EQ(host.CallCount("OnStopButton"), 1);
  EXPECT_FALSE(host.IsPlaying());
  // Nothing here calls StopPractise: the tick that stops the transport also ends the run and gives
  // the settings back.
  ExpectIdle();
  ExpectHostSettingsUntouched(true);
}

TEST_F(PractiseTest, RunsOnlyOnceAtATime) {
  PractisePlay(TheApp());
  ASSERT_TRUE(ThePractise().playing);
  // Clears the calls of the first run, so that the counts below belong to the second attempt
  // alone.
  host.ClearCalls();
  PractisePlay(TheApp());
  EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
  EXPECT_EQ(host.CallCount("OnPlayButton"), 0);
}

TEST_F(PractiseTest, LoopThatCannotBeSetUpRestoresEverythingAndPlaysNothing) {
  // A host whose repeat toggle does not respond.
  host.Override("Main_OnCommand", reinterpret_cast<void*>(+[](int, int) {}));
  // The module has to be loaded again to pick up the replaced function.
  UnloadModule();
  ASSERT_TRUE(LoadModule());
  host.ClearCalls();
  ThePractise().loop = true;
  PractisePlay(TheApp());
  ExpectIdle();
  EXPECT_EQ(host.CallCount("OnPlayButton"), 0);
  EXPECT_EQ(host.PreviewsStarted(), 0);
  ExpectHostSettingsUntouched();
}

class PractiseWithoutCountInTest : public PractiseTest {
 protected:
  // The function must be left out before the base SetUp, because that is where the module is
  // loaded and finds out what the host offers.
  void SetUp() override {
    host.Omit("StopPreview");
    PractiseTest::SetUp();
  }
};

TEST_F(PractiseWithoutCountInTest, PreCountZeroStillPlaysAndFourOrEightRestoreEverything) {
  ASSERT_FALSE(g_countInAvailable);
  host.SetRepeat(true);
  // The settings must come back after each refusal, including the repeat turned on above, and no
  // click file may be left. Both lengths are tried because either would otherwise be accepted.
  for (int beats : {4, 8}) {
    SCOPED_TRACE(beats);
    TheInterface().preCountBeats = beats;
    PractisePlay(TheApp());
    ExpectIdle();
    EXPECT_FALSE(host.IsPlaying());
    EXPECT_EQ(host.PreviewsStarted(), 0);
    EXPECT_TRUE(folder.FilesStartingWith("GBT").empty());
    ExpectHostSettingsUntouched(true);
  }
  // A run without a pre-count uses no preview function, so the missing one does not stand in its
  // way.
  TheInterface().preCountBeats = 0;
  PractisePlay(TheApp());
  EXPECT_TRUE(ThePractise().playing);
  EXPECT_TRUE(host.IsPlaying());
}

// With no pre-count the song is playing at the unload, so the transport is stopped once. With 4
// beats the run is still counting in, so the preview has to end but the transport was never
// started.
TEST_F(PractiseTest, UnloadStopsThePlayingRunAndRestoresTheHost) {
  const struct {
    int beats;
    int stopButtons;  // only a run that plays needs the transport stopped
  } cases[] = {{0, 1}, {4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beats);
    TheInterface().preCountBeats = c.beats;
    ThePractise().loop = true;
    PractisePlay(TheApp());
    ASSERT_TRUE(ThePractise().active);
    // Leaves only the calls made by the unload itself to be counted.
    host.ClearCalls();
    UnloadModule();
    EXPECT_EQ(host.CallCount("OnStopButton"), c.stopButtons);
    EXPECT_FALSE(host.PreviewPlaying());
    ExpectHostSettingsUntouched();
    // The engine went with the module; a new load starts from nothing chosen.
    ASSERT_TRUE(LoadModule());
    TheInterface().practiseRegionId = 1;
  }
  host.ClearCalls();
  // The last load chose a song but played nothing, so this unload must leave the host's transport
  // alone.
  UnloadModule();
  EXPECT_EQ(host.CallCount("OnStopButton"), 0) << "nothing plays";
  EXPECT_TRUE(host.Faults().empty());
}

}  // namespace
