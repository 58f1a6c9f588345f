// The show clock's arithmetic, ending and resetting a show, and the timed start.
#include "support/app_access.h"
#include "show/show_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "show/live_engine.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "support/live_show.h"

namespace {

// --- Arithmetic -------------------------------------------------------------------------------------

struct ClockCase {
  const char* what;
  double duration;
  const char* setlist;
  int current;
  // Any negative value skips PlayCurrent, and the test then places the host's edit cursor at
  // hostAt instead.
  double playingAt;  // where the engine plays the current song; < 0: the engine is stopped
  double hostAt;     // where the stopped host stands
  double elapsed;
  // Playback remaining is the music still to come; remaining is the set time left, which stops at
  // 0.
  double playbackRemaining, remaining;
  bool hasDelay;
  double delay;
};

// GoogleTest finds this overload by argument type and prints the case's description instead of the
// struct's raw bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.what; }

class ClockArithmetic : public LiveShowFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockArithmetic, RemainingMusicAndDelayFollowTheSetlist) {
  const ClockCase& c = GetParam();
  // The regions last 200, 300 and 400 s, which the expected sums build on: 50 s into song 1 leaves
  // 150 + 300 + 400 = 850.
  AddRegions({{1, 0, 200}, {2, 200, 500}, {3, 500, 900}});
  Load();
  UseSetlist(c.setlist, c.current);
  TheShow().clock.durationSeconds = c.duration;
  TheShow().clock.status = ShowStatus::LIVE;
  // Backdating the start by the wanted elapsed time avoids running ticks, so the expected values
  // can be exact.
  TheShow().clock.startMs = clock.wallMs - static_cast<std::int64_t>(c.elapsed * 1000);
  if (c.playingAt >= 0) {
    ASSERT_TRUE(PlayCurrent(TheShow()));
    // The seek comes after PlayCurrent so that the engine is already playing song 1 or 3 when the
    // host's position jumps.
    host.Seek(c.playingAt);
  } else {
    host.SetEditCursor(c.hostAt);
  }
  UpdateShowClock(TheShow());
  EXPECT_EQ(TheShow().clock.currentIndex, c.current);
  EXPECT_DOUBLE_EQ(TheShow().clock.elapsedSeconds, c.elapsed);
  EXPECT_DOUBLE_EQ(TheShow().clock.playbackRemainingSeconds, c.playbackRemaining);
  EXPECT_DOUBLE_EQ(TheShow().clock.remainingSeconds, c.remaining);
  EXPECT_EQ(TheShow().clock.hasDelay, c.hasDelay);
  EXPECT_DOUBLE_EQ(TheShow().clock.delaySeconds, c.delay);
}

// The delay is music left minus set time left: at 100 s of 900 that is 850 - 800 = 50. The last
// case shows the time left is not cut to 0 first: 100 - (900 - 1000) = 200. A position outside the
// current region (210 s for a region ending at 200) counts that song in full, and so does a
// stopped engine, wherever the host stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockArithmetic,
    ::testing::Values(
        ClockCase{"2700 s, 50 s into a 200 s song", 2700, "1 2 3", 0, 50, 0, 60, 850, 2640, false, 0},
        ClockCase{"900 s: the music overruns by 50 s", 900, "1 2 3", 0, 50, 0, 100, 850, 800, true, 50},
        ClockCase{"a pause is current", 2700, "1 P 2 3", 1, -1, 0, 60, 700, 2640, false, 0},
        ClockCase{"stopped between songs, the host inside the current region", 2700, "1 2 3", 1, -1, 250, 600,
                  700, 2100, false, 0},
        ClockCase{"playing, the position already past the current region", 2700, "1 2 3", 0, 210, 0, 60, 900,
                  2640, false, 0},
        ClockCase{"a song whose region is gone counts nothing", 2700, "1 9 3", 0, 50, 0, 60, 550, 2640, false,
                  0},
        ClockCase{"set time used up", 900, "1 2 3", 2, 800, 0, 1000, 100, 0, true, 200}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return "Case" + std::to_string(info.index); });

// Between songs the finished one is still current, but it is no music to come: two 8 s songs in a
// 17 s show have no delay half a second after the first ended.
class BetweenSongs : public LiveShowFixture {};

TEST_F(BetweenSongs, TheClockCountsOnlyTheMusicStillToCome) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 2");
  TheShow().clock.durationSeconds = 17.0;
  ASSERT_TRUE(StartShow(TheShow()));
  // Song 1 ended at 8 s, so at 8.5 s there are 8.5 s of show left for the 8 s of song 2.
  RunTicksFor(8500);
  // These two checks pin down the state under test: playback has stopped while the finished song
  // is still the current entry.
  ASSERT_FALSE(TheShow().live.playing);
  ASSERT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_DOUBLE_EQ(TheShow().clock.playbackRemainingSeconds, 8.0);
  EXPECT_FALSE(TheShow().clock.hasDelay) << TheShow().clock.delaySeconds;
  RunTicksFor(2500);  // 11 s: 8 s of music overrun the 6 s left by 2 s; the figure is in whole seconds
  EXPECT_TRUE(TheShow().clock.hasDelay);
  // A range and not an exact value, as the overrun reaches 2 s only at the very end and the shown
  // figure moves in steps.
  EXPECT_GE(TheShow().clock.delaySeconds, 1.0);
  EXPECT_LE(TheShow().clock.delaySeconds, 2.0);
  ASSERT_TRUE(PlayCurrent(TheShow()));  // RE-PLAY of the finished song: it is music to come again
  UpdateShowClock(TheShow());
  // Both 8 s songs count again; the tolerance covers the little already played since the restart.
  EXPECT_NEAR(TheShow().clock.playbackRemainingSeconds, 16.0, 0.05);
  EndShow(TheShow());
}

// --- A steady delay ---------------------------------------------------------------------------------

struct SteadyCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  double (*overrunAt)(double seconds);  // the raw overrun over ten seconds of ticks
  bool finalHasDelay;
  // Both bounds are inclusive; cases that end without a delay use 0 and 0, so the figure itself
  // must also be back at zero.
  double finalLow, finalHigh;  // the figure shown at the end lies in [low, high]
};

void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.what; }

class SteadyDelay : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyDelay, TheFigureMovesAtMostOnceASecondAndNeverFlipsBack) {
  const SteadyCase& c = GetParam();
  ShowClock clock;
  std::uint64_t now = 5000;
  std::uint64_t lastChange = 0;
  std::vector<double> shown;  // every figure in the order shown; -1: no delay
  // Steps of 33 ms up to 9999 ms, so the last overrun is taken just short of ten seconds.
  for (int tick = 0; tick * 33 <= 10000; ++tick, now += 33) {
    StepSteadyDelay(clock, c.overrunAt(tick * 0.033), now);
    // Mapping "no delay" to -1 makes the delay appearing or vanishing count as a change, distinct
    // from a shown delay of 0.
    const double figure = clock.hasDelay ? clock.delaySeconds : -1.0;
    if (shown.empty() || figure != shown.back()) {
      // The first figure has nothing before it and may appear at once; later changes must be at
      // least kDelayStepMs apart.
      if (!shown.empty()) {
        EXPECT_GE(now - lastChange, kDelayStepMs) << "a second change within a second";
      }
      lastChange = now;
      shown.push_back(figure);
    }
  }
  // Catches a figure that flickers, such as 50, 49, 50. A steady climb of 50, 51, 52 passes, as
  // entries two apart differ.
  for (std::size_t i = 2; i < shown.size(); ++i)
    EXPECT_NE(shown[i], shown[i - 2]) << "the figure went back to " << shown[i];
  EXPECT_EQ(clock.hasDelay, c.finalHasDelay);
  EXPECT_GE(clock.delaySeconds, c.finalLow);
  EXPECT_LE(clock.delaySeconds, c.finalHigh);
}

// Jitter of a few hundredths, alternating from tick to tick, as the host position and the wall clock give.
double Waver(double seconds) { return (static_cast<long>(seconds / 0.033 + 0.5) % 2 == 0 ? -0.04 : 0.03); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SteadyDelay,
    ::testing::Values(SteadyCase{"playing: the overrun wavers around a whole second",
                                 [](double t) { return 50.0 + Waver(t); }, true, 49, 50},
                      SteadyCase{"playing: the overrun wavers around zero", [](double t) { return Waver(t); },
                                 false, 0, 0},
                      SteadyCase{"stopped: the overrun grows with the time",
                                 [](double t) { return 50.0 + t + Waver(t); }, true, 58, 60},
                      SteadyCase{"a song left out: the delay drops at once",
                                 [](double t) { return (t < 3.0 ? 250.0 : 50.0) + Waver(t); }, true, 49, 50},
                      SteadyCase{"the music fits again: the delay goes",
                                 [](double t) { return t < 3.0 ? 5.0 : -100.0; }, false, 0, 0},
                      SteadyCase{"a fresh show over its time shows the delay at once",
                                 [](double) { return 12.5; }, true, 12, 12}),
    [](const ::testing::TestParamInfo<SteadyCase>& info) { return "Case" + std::to_string(info.index); });

class ShowTime : public LiveShowFixture {};

TEST_F(ShowTime, TheShowTimeNeverGoesBackWhenTheSystemClockIsSetBack) {
  AddRegions({{1, 0, 200}});
  Load();
  UseSetlist("1", 0);
  TheShow().clock.status = ShowStatus::LIVE;
  TheShow().clock.startMs = clock.wallMs - 60000;
  UpdateShowClock(TheShow());
  EXPECT_DOUBLE_EQ(TheShow().clock.elapsedSeconds, 60.0);
  // The wall clock now says 30 s since the start, but the 60 s already reached must hold.
  clock.wallMs -= 30000;
  UpdateShowClock(TheShow());
  EXPECT_DOUBLE_EQ(TheShow().clock.elapsedSeconds, 60.0);
  // Back to 61 s after the start: counting goes on from the wall clock itself, with the 30 s
  // setback not added on top.
  clock.wallMs += 31000;
  UpdateShowClock(TheShow());
  EXPECT_DOUBLE_EQ(TheShow().clock.elapsedSeconds, 61.0);
}

// --- Ending and resetting -------------------------------------------------------------------------

class ShowClockTest : public LiveShowFixture {
 protected:
  // A key that was never stored reads as an empty string, so a missing status fails the comparison
  // instead of throwing.
  std::string Stored(const char* key) { return host.Project().ExtStateValue("Gigbolt", key).value_or(""); }
};

TEST_F(ShowClockTest, AfterTheEndTheTimesStandStill) {
  AddRegions({{1, 0, 200}, {2, 200, 500}, {3, 500, 900}});
  Load();
  UseSetlist("1 2 3");
  TheShow().clock.durationSeconds = 850;
  ASSERT_TRUE(StartShow(TheShow()));
  // After 100 s there are 800 s of music for the 750 s of show left, which gives the delay of 50.
  clock.AdvanceMs(100000);
  ShowTick();
  ASSERT_TRUE(TheShow().clock.hasDelay);
  EXPECT_DOUBLE_EQ(TheShow().clock.delaySeconds, 50);

  ASSERT_TRUE(EndShow(TheShow()));
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
  // The finish is stamped with the wall clock at the moment of ending, and the same value goes
  // into the project's stored state.
  EXPECT_EQ(TheShow().clock.finishMs, clock.wallMs);
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(Stored("show_status"), "FINISHED");
  EXPECT_EQ(Stored("show_finish"), std::to_string(clock.wallMs));

  // Another 50 s pass, but elapsed stays at 100 and remaining at 850 - 100 = 750. No music is to
  // come after the end, so the delay goes as well.
  clock.AdvanceMs(50000);
  ShowTick();
  EXPECT_DOUBLE_EQ(TheShow().clock.elapsedSeconds, 100);
  EXPECT_DOUBLE_EQ(TheShow().clock.remainingSeconds, 750);
  EXPECT_DOUBLE_EQ(TheShow().clock.playbackRemainingSeconds, 0);
  EXPECT_FALSE(TheShow().clock.hasDelay);
  EXPECT_DOUBLE_EQ(TheShow().clock.delaySeconds, 0);
}

TEST_F(ShowClockTest, OnlyALiveShowCanEnd) {
  AddRegions({{1, 0, 200}});
  Load();
  UseSetlist("1");
  // Music can play without a show being live: playing a song leaves the status at PREPARED.
  ASSERT_TRUE(PlayCurrent(TheShow()));
  // Drops the calls made by starting playback, so that the empty log below proves the refused
  // EndShow sent nothing to the host.
  host.ClearCalls();
  EXPECT_FALSE(EndShow(TheShow()));
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_TRUE(host.Calls().empty());
}

TEST_F(ShowClockTest, LeavingTheModePreparesAFreshShowAndKeepsTheDuration) {
  AddRegions({{1, 0, 200}, {2, 200, 500}});
  Load();
  UseSetlist("1 2");
  TheShow().clock.durationSeconds = 1800;
  ASSERT_TRUE(StartShow(TheShow()));
  RunTicksFor(2000);
  // Values that differ from the ones expected after the reset, so that a field ExitMode left alone
  // would show up.
  TheInterface().autoStartEnabled = true;
  TheInterface().autoStartHour = 21;
  TheInterface().playedSet = {0};
  TheInterface().liveTransport = LiveTransport::REPLAY;

  ExitMode(TheApp());
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_EQ(TheShow().clock.startMs, 0);
  EXPECT_EQ(TheShow().clock.finishMs, 0);
  // With no show running the clock points at no entry, although the setlist still holds its songs.
  EXPECT_EQ(TheShow().clock.currentIndex, -1);
  EXPECT_DOUBLE_EQ(TheShow().clock.elapsedSeconds, 0);
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 1800);
  EXPECT_TRUE(TheInterface().playedSet.empty());
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);
  EXPECT_FALSE(TheInterface().autoStartEnabled);
  EXPECT_EQ(TheInterface().autoStartHour, 0);
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);
  EXPECT_EQ(Stored("show_status"), "PREPARED");
  EXPECT_EQ(Stored("show_start"), "0");

  // The next tick works from the reset clock, so the whole kept duration is available again.
  ShowTick();
  EXPECT_DOUBLE_EQ(TheShow().clock.remainingSeconds, 1800);
}

// --- Timed start ----------------------------------------------------------------------------------

class TimedStart : public LiveShowFixture {
 protected:
  void SetUp() override {
    LiveShowFixture::SetUp();
    AddRegions({{1, 0, 200}});
    Load();
    UseSetlist("1");
    // Arms 20:30 for the whole group; tests that call ExitMode have to arm it again, because
    // leaving the mode disables it.
    SetTimedStart(true, 20, 30);
  }

  // Writes the interface fields directly, which is how a test can also put in hours and minutes
  // that are out of range.
  static void SetTimedStart(bool enabled, int hour, int minute) {
    TheInterface().autoStartEnabled = enabled;
    TheInterface().autoStartHour = hour;
    TheInterface().autoStartMinute = minute;
  }

  // Ticks until the show is live or `ms` passed; true when it went live.
  bool TicksUntilLive(std::uint64_t ms) {
    // Passing kTickMs runs exactly one tick, which the tests use to ask for a start on the very
    // next one.
    for (std::uint64_t passed = 0; passed < ms; passed += kTickMs) {
      NextTick();
      ShowTick();
      if (TheShow().clock.status == ShowStatus::LIVE) return true;
    }
    return false;
  }
};

TEST_F(TimedStart, TheShowStartsOnAnyTickInsideTheMinuteAndNeverLate) {
  struct Case {
    int hour, minute, second;  // local time of the ticks while the live page is open
    bool starts;
  };
  // The window is the whole minute, from 20:30:00 up to and including 20:30:59; the outer two
  // cases lie one second to either side.
  const Case cases[] = {{20, 29, 59, false}, {20, 30, 0, true}, {20, 30, 59, true}, {20, 31, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second));
    ExitMode(TheApp());  // as the band leaves a show: the timed start is off and forgotten
    SetTimedStart(true, 20, 30);
    EnterLivePage(TheApp());
    clock.SetLocalTime(c.hour, c.minute, c.second);
    // The limit stays under 1000 ms because a longer run from 20:29:59 would reach 20:30:00 and
    // start the show.
    EXPECT_EQ(TicksUntilLive(900), c.starts);  // within the second the clock was set to
    EXPECT_EQ(host.IsPlaying(), c.starts);
  }
}

TEST_F(TimedStart, TheShowStartsWhenTheTicksRunIntoTheMinute) {
  EnterLivePage(TheApp());
  clock.SetLocalTime(20, 29, 58);
  // Two seconds of ticks reach 20:30:00; the third leaves room, and the checks below require the
  // start to fall in the minute's first second.
  EXPECT_TRUE(TicksUntilLive(3000));
  const platform::TimeOfDay t = platform::LocalTimeOfDay();
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.second, 0);
}

TEST_F(TimedStart, AShowStartsOnceForOneSetting) {
  EnterLivePage(TheApp());
  clock.SetLocalTime(20, 30, 0);
  ASSERT_TRUE(TicksUntilLive(kTickMs));
  const std::int64_t started = TheShow().clock.startMs;
  EndShow(TheShow());
  // Still inside the same minute, where the time alone would allow a start, so what holds it back
  // is that this setting has been used.
  clock.SetLocalTime(20, 30, 30);
  RunTicksFor(2000);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
  // An unchanged start time rules out a second show that began and ended during these ticks.
  EXPECT_EQ(TheShow().clock.startMs, started);
}

TEST_F(TimedStart, TheShowStartsOnAnyPageAndBringsTheLivePage) {
  // Runs the same check from four pages other than the live one, each entered through its own
  // transition function.
  for (void (*enter)(AppState&) :
       {&EnterModeSelect, &EnterSetupPage, &EnterPractisePage, &EnterSoundCheckPage}) {
    // The previous round left a live show behind. Leaving the mode returns it to PREPARED, and as
    // that also disarms the timer, the setting follows.
    ExitMode(TheApp());
    SetTimedStart(true, 20, 30);
    enter(TheApp());
    clock.SetLocalTime(20, 30, 10);
    EXPECT_TRUE(TicksUntilLive(kTickMs));
    EXPECT_EQ(TheInterface().page, Page::LIVE);
  }
}

TEST_F(TimedStart, ATimeEarlierThanNowIsItsNextOccurrence) {
  struct Case {
    int hour, minute;          // the setting
    int fromHour, fromMinute;  // when it is set
  };
  // Set at 20:31 for 20:30, or before midnight for a quarter past: neither has passed, both are to come.
  const Case cases[] = {{20, 30, 20, 31}, {0, 15, 23, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    ExitMode(TheApp());
    EnterLivePage(TheApp());
    clock.SetLocalTime(c.fromHour, c.fromMinute, 0);
    // Set after the clock, since the case is about the time at which the setting is made.
    SetTimedStart(true, c.hour, c.minute);
    EXPECT_FALSE(TicksUntilLive(2000));
    // Jumps straight to the set time in place of ticking through the hours between; one tick there
    // must start the show.
    clock.SetLocalTime(c.hour, c.minute, 0);
    EXPECT_TRUE(TicksUntilLive(kTickMs));
  }
}

TEST_F(TimedStart, ARefusedStartIsTriedAgainWithinTheMinuteButReportedOnceAsANotice) {
  // The notice names the song by its place in the setlist, hence "Song 1" for region 9.
  UseSetlist("9");  // its only song is not in the project
  EnterSetupPage(TheApp());
  clock.SetLocalTime(20, 30, 0);
  EXPECT_FALSE(TicksUntilLive(kTickMs));
  EXPECT_EQ(TheInterface().notice,
            "Song 1 is not in this project: restore its region or remove it from the setlist.");
  EXPECT_EQ(TheInterface().page, Page::LIVE) << "the notice is shown where the show would be";
  // With the notice cleared, a second one from the repeated attempts would be visible in the check
  // after the next ticks.
  SetNotice(TheApp(), std::string());
  // 20 s keeps the clock within 20:30, so attempts go on through this stretch and there is still
  // time for the mended setlist to start.
  EXPECT_FALSE(TicksUntilLive(20000));
  EXPECT_EQ(TheInterface().notice, "") << "not raised again";
  UseSetlist("1");
  EXPECT_TRUE(TicksUntilLive(kTickMs)) << "the band mended it within the minute";
}

TEST_F(TimedStart, OutOfRangeOrDisabledTimesNeverStartAShow) {
  struct Case {
    bool enabled;
    int hour, minute;
    int atHour, atMinute;  // the minute the setting would name if it were not checked
  };
  // The last two numbers are what plain hour * 60 + minute arithmetic would give: 24:00 wraps to
  // 0:00, 0:60 becomes 1:00, -1:90 is -60 + 90 = 0:30, and 20:-1 is 19:59. The disabled case uses
  // a valid time, so the switch alone must stop it.
  const Case cases[] = {{true, 24, 0, 0, 0},
                        {true, 0, 60, 1, 0},
                        {true, -1, 90, 0, 30},
                        {true, 20, -1, 19, 59},
                        {false, 20, 30, 20, 30}};
  EnterLivePage(TheApp());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    SetTimedStart(c.enabled, c.hour, c.minute);
    // Puts the clock on the very minute at which an unchecked setting would fire, where a missing
    // range check would show.
    clock.SetLocalTime(c.atHour, c.atMinute, 0);
    EXPECT_FALSE(TicksUntilLive(3000));
  }
  // A valid time set afterwards is armed, even for a minute that was already ticking.
  SetTimedStart(true, 20, 30);
  // The setting is made before the clock jumps to ten seconds into its minute, and one tick is
  // enough to start.
  clock.SetLocalTime(20, 30, 10);
  EXPECT_TRUE(TicksUntilLive(kTickMs));
}

}  // namespace
