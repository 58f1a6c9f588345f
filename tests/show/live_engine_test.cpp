// The live engine against the stand-in host: 120 BPM in 4/4, so a bar is two seconds.
#include "support/app_access.h"
#include "show/live_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "host/host_api.h"
#include "project/borrowed_settings.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "support/live_show.h"

namespace {

using Event = LiveShowFixture::ShowEvent;

// Half-open, so the boundary shared by adjacent regions belongs to the later one: 8 is inside 8 to
// 16 and not inside 0 to 8.
bool Inside(double pos, double start, double end) { return pos >= start && pos < end; }

// --- Hand-over to an auto-start successor ----------------------------------------------------------

struct Span {
  double start, end;
};

struct HandOverCase {
  const char* what;
  std::vector<LiveShowFixture::RegionBounds> regions;
  const char* setlist;  // the song left, then its auto-start successor, which is the last song
  bool withConfigVar;
  Span jump;  // the jump is requested while the position is in [start, end); none when start < 0
  Span left;  // the region being left
  Span next;  // the successor's region
  bool slowingDown = false;  // the tempo falls evenly from 120 to 60 BPM over the first 8 s (4/4)
};

// GoogleTest finds this overload by argument lookup and prints the case's title when a test fails,
// instead of the struct's bytes.
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.what; }

// Each case runs on a host that reports the position as rendered and on one that reports it as heard,
// 20 ms of output latency behind.
constexpr int kLatenciesMs[] = {0, 20};

// The parameter pairs a case with a latency in milliseconds: element 0 is the case, element 1 the
// latency.
class HandOver : public LiveShowFixture,
                 public ::testing::WithParamInterface<std::tuple<HandOverCase, int>> {};

TEST_P(HandOver, TheSuccessorTakesOverWithoutAStopAndEndsWhereItsRegionEnds) {
  const HandOverCase& c = std::get<0>(GetParam());
  host.SetOutputLatency(std::get<1>(GetParam()) / 1000.0);
  if (!c.withConfigVar) host.Omit("get_config_var");
  host.SetConfigInt("smoothseek", 4);  // the user's own setting, which must come back
  if (c.slowingDown) {
    host.Project().tempo.AddPoint({0.0, 120.0, 0, 0, true});
    host.Project().tempo.AddPoint({8.0, 60.0});
  }
  AddRegions(c.regions);
  Load();
  UseSetlist(c.setlist);
  ASSERT_TRUE(StartShow(TheShow()));

  const ShowRun run = RunUntilStopped(60000);

  std::vector<Event> jumps, handOvers, stops;
  for (const Event& e : run.events)
    (e.kind == Event::Jump ? jumps : e.kind == Event::Current ? handOvers : stops).push_back(e);

  if (c.jump.start >= 0.0) {
    ASSERT_EQ(jumps.size(), 1u) << "the jump is requested once";
    EXPECT_DOUBLE_EQ(jumps[0].value, c.next.start);
    EXPECT_GE(jumps[0].pos, c.jump.start);
    EXPECT_LT(jumps[0].pos, c.jump.end);
    EXPECT_EQ(jumps[0].smoothSeek, 4 | 3) << "smooth seek on for the jump";
  } else {
    EXPECT_TRUE(jumps.empty());
  }

  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(handOvers[0].value, 1);
  EXPECT_TRUE(Inside(handOvers[0].prevPos, c.left.start, c.left.end)) << handOvers[0].prevPos;
  EXPECT_FALSE(Inside(handOvers[0].pos, c.left.start, c.left.end)) << handOvers[0].pos;
  EXPECT_EQ(handOvers[0].smoothSeek, 4) << "smooth seek given back at the hand-over";

  // The host played on through the hand-over and stopped once: where the successor's region ends.
  EXPECT_EQ(run.hostIdleTicks, 0);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_TRUE(Inside(stops[0].prevPos, c.next.start, c.next.end)) << stops[0].prevPos;
  EXPECT_GE(stops[0].pos, c.next.end);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
  EXPECT_TRUE(IsPlayed(TheApp(), 0));
  EXPECT_TRUE(IsPlayed(TheApp(), 1));
  EXPECT_EQ(host.ConfigInt("smoothseek").value_or(-1), 4);
}

const HandOverCase kHandOverCases[] = {
    {"adjacent regions ending on bar lines", {{1, 0, 8}, {2, 8, 16}}, "1 2*", true, {6, 8}, {0, 8}, {8, 16}},
    {"next region later, after a gap", {{1, 0, 8}, {2, 12, 20}}, "1 2*", true, {6, 8}, {0, 8}, {12, 20}},
    {"region ending mid-bar", {{1, 0, 7}, {2, 10, 18}}, "1 2*", true, {6, 7}, {0, 7}, {10, 18}},
    {"region shorter than a bar", {{1, 0, 1.5}, {2, 4, 12}}, "1 2*", true, {0, 0.1}, {0, 1.5}, {4, 12}},
    {"next earlier in the timeline", {{1, 0, 8}, {2, 10, 18}}, "2 1*", true, {16, 18}, {10, 18}, {0, 8}},
    {"next earlier, left mid-bar", {{1, 0, 8}, {2, 10, 17}}, "2 1*", true, {16, 17}, {10, 17}, {0, 8}},
    {"host without get_config_var", {{1, 0, 8}, {2, 8, 16}}, "1 2*", false, {-1, -1}, {0, 8}, {8, 16}},
    // 12 beats in the first 8 s: its last bar begins at beat 8, where 2 t - t² / 16 = 8.
    {"the tempo slowing down gradually",
     {{1, 0, 8}, {2, 8, 16}},
     "1 2*",
     true,
     {16.0 - std::sqrt(128.0), 8},
     {0, 8},
     {8, 16},
     true},
};

// GoogleTest wants test names of letters, digits and underscores, so the titles, which have
// spaces, can't serve. The index counts case and latency pairs with the latency changing fastest:
// Case5Latency20ms is row 2 of the table, counted from 0.
std::string CaseName(std::size_t index, int latencyMs) {
  return "Case" + std::to_string(index) + "Latency" + std::to_string(latencyMs) + "ms";
}

// Seven cases at two latencies make 14 tests.
INSTANTIATE_TEST_SUITE_P(Cases, HandOver,
                         ::testing::Combine(::testing::ValuesIn(kHandOverCases),
                                            ::testing::ValuesIn(kLatenciesMs)),
                         [](const ::testing::TestParamInfo<HandOver::ParamType>& info) {
                           return CaseName(info.index, std::get<1>(info.param));
                         });

// --- A whole show ------------------------------------------------------------------------------------

class LiveShow : public LiveShowFixture {};

TEST_F(LiveShow, AShowRunsThroughTheWholeSetlist) {
  AddRegions({{1, 0, 8},      // ends on a bar line
              {2, 8, 15},     // ends mid-bar
              {3, 20, 21.5},  // shorter than a bar
              {4, 40, 48},
              {5, 24, 32},  // earlier in the timeline than the song before it
              {6, 50, 58},
              {7, 60, 64}});
  Load();
  UseSetlist("1 2* 3* 4* 5* P 6 7");
  ASSERT_TRUE(StartShow(TheShow()));

  struct Expected {
    Event::Kind kind;
    double value;
    double from, to;  // window of the position the tick saw
  };
  std::vector<Event> events = RunUntilStopped(60000).events;
  const Expected firstPart[] = {
      {Event::Jump, 8, 6, 8},        {Event::Current, 1, 8, 8.1},   {Event::Jump, 20, 14, 15},
      {Event::Current, 2, 15, 15.1}, {Event::Jump, 40, 20, 20.1},   {Event::Current, 3, 21.5, 21.6},
      {Event::Jump, 24, 46, 48},     {Event::Current, 4, 24, 24.1}, {Event::Stop, 0, 32, 32.1},
      {Event::Current, 5, 32, 32.1},
  };
  ASSERT_EQ(events.size(), std::size(firstPart));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(events[i].kind, firstPart[i].kind);
    EXPECT_DOUBLE_EQ(events[i].value, firstPart[i].value);
    EXPECT_GE(events[i].pos, firstPart[i].from);
    EXPECT_LT(events[i].pos, firstPart[i].to);
  }
  EXPECT_EQ(TheShow().setlist.currentIndex, 5) << "the pause is current";
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);

  // The band goes on by hand: song 6 ends and stays current, as song 7 does not start by itself.
  ASSERT_TRUE(PlayNext(TheShow()));
  EXPECT_EQ(TheShow().setlist.currentIndex, 6);
  events = RunUntilStopped(20000).events;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Event::Stop);
  EXPECT_GE(events[0].pos, 58);
  EXPECT_EQ(TheShow().setlist.currentIndex, 6);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);

  ASSERT_TRUE(PlayNext(TheShow()));
  RunUntilStopped(20000);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED) << "the last song ends the show";
  for (int i : {0, 1, 2, 3, 4, 6, 7}) EXPECT_TRUE(IsPlayed(TheApp(), i)) << i;
  EXPECT_FALSE(IsPlayed(TheApp(), 5));
}

TEST_F(LiveShow, OutsideAShowAutoStartSongsStillFollowOneAnother) {
  // Played through the engine actions, with no show running to take the after-song step.
  AddRegions({{1, 0, 8}, {2, 8, 16}, {3, 16, 24}});
  Load();
  UseSetlist("1 2* 3*");
  ASSERT_TRUE(PlayCurrent(TheShow()));
  const std::vector<Event> events = RunUntilStopped(30000).events;
  std::vector<double> jumps;
  for (const Event& e : events)
    if (e.kind == Event::Jump) jumps.push_back(e.value);
  EXPECT_EQ(jumps, (std::vector<double>{8, 16}));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Event::Stop);
  EXPECT_GE(events.back().pos, 24);
  EXPECT_LT(events.back().prevPos, 24);
  EXPECT_EQ(TheShow().setlist.currentIndex, 2);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
}

// --- Stopping at the region end -------------------------------------------------------------------

struct StopCase {
  const char* what;
  const char* setlist;
  // A setlist index. The show moves onto a pause only when a song follows it: "1 P 2" ends at 1,
  // whereas "1 P" stays at 0 and finishes.
  int currentAfter;
  ShowStatus statusAfter;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class StopAtRegionEnd : public LiveShowFixture,
                        public ::testing::WithParamInterface<std::tuple<StopCase, int>> {};

TEST_P(StopAtRegionEnd, TheHostStopsAtTheEndAndTheSongIsPlayed) {
  const StopCase& c = std::get<0>(GetParam());
  host.SetOutputLatency(std::get<1>(GetParam()) / 1000.0);
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist(c.setlist);
  ASSERT_TRUE(StartShow(TheShow()));
  const std::vector<Event> events = RunUntilStopped(12000).events;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].kind, Event::Stop);
  EXPECT_LT(events[0].prevPos, 8);
  EXPECT_GE(events[0].pos, 8);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheShow().setlist.currentIndex, c.currentAfter);
  EXPECT_EQ(TheShow().clock.status, c.statusAfter);
  EXPECT_TRUE(IsPlayed(TheApp(), 0));
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);
  // Nothing more happens while the band waits.
  RunTicksFor(3000);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TheShow().setlist.currentIndex, c.currentAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopAtRegionEnd,
    ::testing::Combine(
        ::testing::Values(
            StopCase{"next entry a pause", "1 P 2", 1, ShowStatus::LIVE},
            StopCase{"next song without auto-start", "1 2", 0, ShowStatus::LIVE},
            StopCase{"only a song missing from the project after it", "1 7*", 0, ShowStatus::FINISHED},
            StopCase{"a missing song, then a pause", "1 7* P 2", 2, ShowStatus::LIVE},
            StopCase{"a missing song, then one without auto-start", "1 7* 2", 0, ShowStatus::LIVE},
            StopCase{"last song, only a pause after it", "1 P", 0, ShowStatus::FINISHED},
            StopCase{"last song", "1", 0, ShowStatus::FINISHED}),
        ::testing::ValuesIn(kLatenciesMs)),
    [](const ::testing::TestParamInfo<StopAtRegionEnd::ParamType>& info) {
      return CaseName(info.index, std::get<1>(info.param));
    });

// --- The user stops the host behind the engine's back ---------------------------------------------

// The host's play state as a host that never reports a stop gives it: it always says it plays.
int AlwaysPlaying() { return 1; }

// The parameter is the output latency in milliseconds. The cases are looped over inside the tests
// and share one loaded module.
class UserStop : public LiveShowFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LiveShowFixture::SetUp();
    host.SetOutputLatency(GetParam() / 1000.0);
  }
};

TEST_P(UserStop, AStopInTheHostIsTheUsersStopAtTheNextTickWhereverTheCursorGoes) {
  struct Case {
    const char* what;
    bool pausedFirst;  // the host was paused a while, then stopped
    bool clicksAfter;  // the user then clicks in the timeline every 0.4 s
  };
  const Case cases[] = {
      {"stop", false, false},
      {"pause, then stop", true, false},
      {"stop, then clicks in the timeline", false, true},
  };
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseSetlist("1 2*");
    ASSERT_TRUE(StartShow(TheShow()));
    RunTicksFor(3000);
    if (c.pausedFirst) {
      host.Pause();
      RunTicksFor(1500);
      ASSERT_TRUE(TheShow().live.playing) << "a pause is not a stop";
    }
    host.Stop();
    host.ClearCalls();
    NextTick();
    ShowTick();
    EXPECT_FALSE(TheShow().live.playing);
    EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
    EXPECT_FALSE(IsPlayed(TheApp(), 0));
    EXPECT_EQ(TheShow().setlist.currentIndex, 0);
    EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
    for (int click = 0; c.clicksAfter && click < 6; ++click) {
      host.Seek(1.0 + click);
      RunTicksFor(400);
    }
    EXPECT_FALSE(TheShow().live.playing);
    EXPECT_EQ(TheShow().setlist.currentIndex, 0);
    // RE-PLAY plays the song stopped, from its start.
    ASSERT_TRUE(PlayCurrent(TheShow()));
    EXPECT_DOUBLE_EQ(host.EditCursor(), 0.0);
    EXPECT_TRUE(host.IsPlaying());
    StopEngine(TheShow());
    host.Stop();
  }
}

// A click in the timeline while a song plays: into another song of the setlist that song is current
// and followed (nothing in between is marked), inside the current one nothing changes, and outside
// every song the music plays on without the show, RE-PLAY of the current song offered.
TEST_P(UserStop, AClickInTheTimelineIsFollowedAsTheBandMeantIt) {
  struct Case {
    const char* what;
    int playing;  // the setlist index playing when the user clicks
    double clickAt;
    bool followed;
    int currentAfter;
  };
  const Case cases[] = {
      {"into a later song", 0, 17.0, true, 2},
      {"back into the song before", 1, 3.0, true, 0},
      {"inside the current song", 0, 4.5, true, 0},
      {"outside every song of the setlist", 0, 35.0, false, 0},
  };
  AddRegions({{1, 0, 8}, {2, 8, 16}, {3, 16, 24}, {4, 30, 40}});
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseSetlist("1 2 3", c.playing);
    ASSERT_TRUE(StartShow(TheShow()));
    if (c.playing > 0) {
      ASSERT_TRUE(SelectItem(TheShow().setlist, c.playing, TheApp().project.reading));
      ASSERT_TRUE(PlayCurrent(TheShow()));
    }
    RunTicksFor(1500);
    TheInterface().playedSet.clear();
    host.Seek(c.clickAt);
    RunTicksFor(2500);
    EXPECT_TRUE(host.IsPlaying()) << "a click never stops the music";
    EXPECT_EQ(TheShow().live.playing, c.followed);
    EXPECT_EQ(TheShow().setlist.currentIndex, c.currentAfter);
    EXPECT_TRUE(TheInterface().playedSet.empty()) << "no song in between is marked";
    EXPECT_EQ(TheInterface().liveTransport == LiveTransport::REPLAY, !c.followed);
    if (c.followed) {
      const double start = 8.0 * c.currentAfter;
      EXPECT_DOUBLE_EQ(TheShow().live.regionStart, start);
      EXPECT_GE(host.PlayPosition(), start);
      EXPECT_LT(host.PlayPosition(), start + 8.0);
    }
    EndShow(TheShow());
    host.Stop();
    ResetShow(TheShow());
  }
}

// The host's thread stalls (the host busy, the laptop under load) while the transport plays on: up to
// 2 s anywhere in a song, its last bar included, the next song goes on from where it would have been.
TEST_P(UserStop, AStallOfTheHostsThreadAroundTheHandOverChangesNothingTheBandHears) {
  struct Case {
    const char* what;
    int stallFromMs;
    int stallMs;
  };
  const Case cases[] = {{"just before the last bar, swallowing the jump", 5800, 2500},
                        {"inside the last bar, the jump asked for", 6500, 2000},
                        {"mid-song", 3000, 2000}};
  AddRegions({{1, 0, 8}, {2, 10, 18}});
  Load();
  host.SetConfigInt("smoothseek", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseSetlist("1 2*");
    ASSERT_TRUE(StartShow(TheShow()));
    RunTicksFor(c.stallFromMs);
    AdvanceMs(c.stallMs);                           // no tick while the thread stands
    RunTicksFor(9000 - c.stallFromMs - c.stallMs);  // 9 s after the start
    EXPECT_EQ(TheShow().setlist.currentIndex, 1);
    EXPECT_TRUE(IsPlayed(TheApp(), 0));
    EXPECT_TRUE(host.IsPlaying());
    // One second into the second song, give or take a tick and the latency.
    EXPECT_NEAR(host.PlayPosition(), 11.0, 0.3);
    EndShow(TheShow());
    host.Stop();
  }
}

// A pause in the host keeps the song current: nothing stops, nothing rewinds, and once the host plays
// on the engine follows it to the hand-over as if there had been no pause.
TEST_P(UserStop, AHostPauseIsAPauseAndTheShowFollowsPlaybackWhenItResumes) {
  struct Case {
    const char* what;
    int pausedAtMs;
  };
  const Case cases[] = {{"mid-song", 3000}, {"in the last bar, the jump asked for", 6600}};
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  host.SetConfigInt("smoothseek", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseSetlist("1 2*");
    ASSERT_TRUE(StartShow(TheShow()));
    RunTicksFor(c.pausedAtMs);
    host.Pause();
    const double pausedAt = host.PlayPosition();
    host.ClearCalls();
    RunTicksFor(3000);
    EXPECT_TRUE(TheShow().live.playing);
    EXPECT_EQ(host.CallCount("OnStopButton"), 0);
    EXPECT_EQ(host.PlayState() & 2, 2) << "still paused";
    EXPECT_DOUBLE_EQ(host.PlayPosition(), pausedAt) << "not rewound";
    EXPECT_EQ(TheShow().setlist.currentIndex, 0);
    EXPECT_NE(TheInterface().liveTransport, LiveTransport::REPLAY);
    host.Play();  // resumes where it stood
    for (int tick = 0; tick < 400 && TheShow().setlist.currentIndex == 0; ++tick) RunTicksFor(kTickMs);
    RunTicksFor(1000);
    EXPECT_EQ(TheShow().setlist.currentIndex, 1) << "handed over after the resumed song";
    EXPECT_TRUE(IsPlayed(TheApp(), 0));
    EXPECT_TRUE(TheShow().live.playing);
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_GE(host.PlayPosition(), 8.0);
    EXPECT_LT(host.PlayPosition(), 10.0);
    EndShow(TheShow());
    host.Stop();
  }
}

// Stopped in the last bar after the jump to the next song was asked for, the host reports the edit
// cursor, which already stands in the next song.
TEST_P(UserStop, AStopBeforeTheJumpLandedIsAStopOfTheSongBeingLeft) {
  struct Case {
    const char* what;
    std::vector<RegionBounds> regions;
    const char* setlist;
    double leftStart;
    bool afterRegionEnd;  // stopped when the region has ended but the jump has not landed yet
  };
  const Case cases[] = {
      {"next song later", {{1, 0, 8}, {2, 12, 20}}, "1 2*", 0, false},
      {"next song earlier", {{1, 0, 8}, {2, 10, 18}}, "2 1*", 10, false},
      {"left mid-bar, stopped after its end", {{1, 0, 7}, {2, 10, 18}}, "1 2*", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Project() = standin::FakeProject();
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.SetOutputLatency(GetParam() / 1000.0);
    AddRegions(c.regions);
    if (!Loaded()) Load();
    host.SetConfigInt("smoothseek", 4);
    UseSetlist(c.setlist);
    ASSERT_TRUE(StartShow(TheShow()));
    for (int tick = 0;
         tick < 600 && (c.afterRegionEnd ? TheShow().setlist.currentIndex == 0 : !TheShow().live.nextQueued);
         ++tick)
      RunTicksFor(kTickMs);
    ASSERT_TRUE(c.afterRegionEnd ? TheShow().live.landingDeadline >= 0.0 : TheShow().live.nextQueued);
    host.Stop();
    RunTicksFor(2000);
    EXPECT_FALSE(TheShow().live.playing);
    EXPECT_FALSE(TheShow().live.nextQueued);
    EXPECT_EQ(TheShow().setlist.currentIndex, 0);
    EXPECT_FALSE(IsPlayed(TheApp(), 0));
    EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
    EXPECT_EQ(host.ConfigInt("smoothseek").value_or(-1), 4);
    EXPECT_DOUBLE_EQ(host.EditCursor(), c.leftStart) << "the host's own play button plays the song left";
    ASSERT_TRUE(PlayCurrent(TheShow()));
    EXPECT_DOUBLE_EQ(host.EditCursor(), c.leftStart) << "RE-PLAY plays the song stopped";
    StopEngine(TheShow());
  }
}

INSTANTIATE_TEST_SUITE_P(Latencies, UserStop, ::testing::ValuesIn(kLatenciesMs),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Latency" + std::to_string(info.param) + "ms";
                         });

TEST_F(LiveShow, OnAHostThatNeverReportsAStopAFrozenPositionStopsTheEngineAfter700ms) {
  host.Override("GetPlayState", reinterpret_cast<void*>(&AlwaysPlaying));
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 2*");
  ASSERT_TRUE(StartShow(TheShow()));
  RunTicksFor(3000);
  host.Pause();  // right after a tick: the position stands from here on
  host.ClearCalls();

  RunTicksFor(21 * kTickMs);  // 693 ms
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_EQ(host.CallCount("OnStopButton"), 0);

  RunTicksFor(kTickMs);  // 726 ms
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(host.CallCount("OnStopButton"), 1);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
  EXPECT_FALSE(IsPlayed(TheApp(), 0));
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
}

TEST_F(LiveShow, AShowStartedInsideATickWhereTheTransportStoodIsNotTakenForAUserStop) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 2*");
  RunTicksFor(3000);  // the transport stands at the first song's start the whole time
  // A phone's command runs inside the tick, before the show's steps, with no time passing between.
  ASSERT_TRUE(StartShow(TheShow()));
  ShowTick();
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_TRUE(host.IsPlaying());
  RunTicksFor(1000);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_NE(TheInterface().liveTransport, LiveTransport::REPLAY);
}

TEST_F(LiveShow, OutsideAShowAStandingHostDoesNotStopTheEngine) {
  host.Override("GetPlayState", reinterpret_cast<void*>(&AlwaysPlaying));
  AddRegions({{1, 0, 8}});
  Load();
  UseSetlist("1");
  ASSERT_TRUE(PlayCurrent(TheShow()));
  RunTicksFor(1000);
  host.Pause();
  RunTicksFor(2000);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_NE(TheInterface().liveTransport, LiveTransport::REPLAY);
}

TEST_F(LiveShow, OutsideAShowAHostStopLetsTheEngineGoWithoutAReplay) {
  AddRegions({{1, 0, 8}, {2, 12, 20}});
  Load();
  UseSetlist("1 2*");
  host.SetRepeat(true);
  ASSERT_TRUE(PlayCurrent(TheShow()));
  RunTicksFor(6500);  // in the last bar, the jump asked for
  host.Stop();
  RunTicksFor(2000);
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0) << "no hand-over on a stopped host";
  EXPECT_TRUE(host.RepeatOn());
  EXPECT_NE(TheInterface().liveTransport, LiveTransport::REPLAY);
}

// --- Settings the engine borrows ------------------------------------------------------------------

TEST_F(LiveShow, RepeatComesBackOnEveryWayTheEngineStops) {
  AddRegions({{1, 0, 8}});
  Load();
  UseSetlist("1");
  struct Path {
    const char* what;
    bool (*start)(ShowState&);
    std::function<void()> stop;
  };
  const Path paths[] = {
      {"engine stop", &PlayCurrent, [] { StopEngine(TheShow()); }},
      {"live stop", &PlayCurrent, [] { StopLive(TheShow()); }},
      {"end of show", &StartShow, [] { EndShow(TheShow()); }},
      {"show reset", &StartShow, [] { ResetShow(TheShow()); }},
      {"last song ends", &StartShow, [this] { RunUntilStopped(10000); }},
      {"user pause, then stop", &StartShow,
       [this] {
         RunTicksFor(1000);
         host.Pause();
         RunTicksFor(1000);
         host.Stop();
         RunUntilStopped(2000);
       }},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    host.SetRepeat(true);
    ASSERT_TRUE(p.start(TheShow()));
    EXPECT_FALSE(host.RepeatOn()) << "a song plays without repeat";
    p.stop();
    EXPECT_FALSE(TheShow().live.playing);
    EXPECT_TRUE(host.RepeatOn());
    EXPECT_FALSE(Holds(TheApp().settings, Borrower::Live));
  }
}

// The engine plays the show state it is handed, and borrows through that state's keeper: the module's
// own show and settings are left as they were.
TEST_F(LiveShow, TheEngineWorksOnTheShowItIsGiven) {
  AddRegions({{1, 0, 8}});
  Load();
  UseSetlist("1");
  SettingsKeeper keeper;
  ProjectReading reading;
  ShowState other(keeper, reading);
  other.setlist = SetlistFrom("1", 0);
  host.SetRepeat(true);
  ASSERT_TRUE(PlayCurrent(other));
  EXPECT_TRUE(other.live.playing);
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_TRUE(Holds(keeper, Borrower::Live));
  EXPECT_FALSE(Holds(TheApp().settings, Borrower::Live));
  EXPECT_FALSE(host.RepeatOn());
  ASSERT_EQ(other.changes.size(), 1u);
  EXPECT_EQ(other.changes[0].kind, ShowChangeKind::SongStarted);
  EXPECT_TRUE(TheShow().changes.empty());
  StopEngine(other);
  EXPECT_FALSE(Holds(keeper, Borrower::Live));
  EXPECT_TRUE(host.RepeatOn());
}

TEST_F(LiveShow, StoppingInTheLastBarAfterTheJumpGivesBackSmoothSeek) {
  host.SetConfigInt("smoothseek", 4);
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 2*");
  ASSERT_TRUE(StartShow(TheShow()));
  RunTicksFor(6500);
  ASSERT_TRUE(TheShow().live.nextQueued);
  EXPECT_EQ(host.ConfigInt("smoothseek").value_or(-1), 7);
  StopLive(TheShow());
  EXPECT_EQ(host.ConfigInt("smoothseek").value_or(-1), 4);
  EXPECT_FALSE(TheShow().live.nextQueued);
  EXPECT_FALSE(host.IsPlaying());
  RunTicksFor(3000);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0) << "no hand-over after a stop";
}

TEST_F(LiveShow, AJumpIsRetriedWhenSmoothSeekCannotBeSet) {
  host.SetConfigVarSize("smoothseek", 2);  // too small to be the setting
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 2*");
  ASSERT_TRUE(StartShow(TheShow()));
  RunTicksFor(6500);
  EXPECT_FALSE(TheShow().live.nextQueued);
  EXPECT_TRUE(SeekPlayTargets().empty());
  host.SetConfigVarSize("smoothseek", 4);
  RunTicksFor(kTickMs);
  EXPECT_TRUE(TheShow().live.nextQueued);
  EXPECT_EQ(SeekPlayTargets(), std::vector<double>{8});
}

// --- Playing by hand ------------------------------------------------------------------------------

TEST_F(LiveShow, PlayCurrentStartsTheCurrentSongAtItsRegionStart) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 2", 1);
  host.SetTimeSelection(3, 5);
  ASSERT_TRUE(PlayCurrent(TheShow()));
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 8);
  EXPECT_DOUBLE_EQ(host.SelectionEnd(), 0) << "a time selection would loop the song";
  EXPECT_EQ(TheShow().live.regionId, 2);
  EXPECT_DOUBLE_EQ(TheShow().live.regionStart, 8);
  EXPECT_DOUBLE_EQ(TheShow().live.regionEnd, 16);
}

TEST_F(LiveShow, PlayCurrentRefusesAPauseOrASongWithoutRegion) {
  AddRegions({{1, 0, 8}});
  Load();
  for (const char* setlist : {"P 1", "9 1"}) {
    SCOPED_TRACE(setlist);
    UseSetlist(setlist);
    host.ClearCalls();
    EXPECT_FALSE(PlayCurrent(TheShow()));
    EXPECT_FALSE(TheShow().live.playing);
    EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
    EXPECT_EQ(host.CallCount("OnPlayButton"), 0);
  }
}

TEST_F(LiveShow, PlayNextSkipsPausesAndDoesNothingFromTheLastSong) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 P P 2 P");
  ASSERT_TRUE(PlayNext(TheShow()));
  EXPECT_EQ(TheShow().setlist.currentIndex, 3);
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 8);

  StopEngine(TheShow());
  host.ClearCalls();
  EXPECT_FALSE(PlayNext(TheShow()));
  EXPECT_EQ(TheShow().setlist.currentIndex, 3);
  EXPECT_EQ(host.CallCount("SetEditCurPos"), 0);
  EXPECT_FALSE(host.IsPlaying());
}

TEST_F(LiveShow, PlayNextPassesOverASongWhoseRegionIsGoneAndSaysSo) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 9 P 2");
  ASSERT_TRUE(PlayNext(TheShow()));
  EXPECT_EQ(TheShow().setlist.currentIndex, 3);
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 8);
  const ShowChanges changes = TakeShowChanges(TheShow());
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].kind, ShowChangeKind::PassedOver);
  EXPECT_EQ(changes[0].index, 1);
  EXPECT_EQ(changes[0].text, "Song 2 passed over: its region is not in this project.");
  EXPECT_EQ(changes[1].kind, ShowChangeKind::SongStarted);
  EXPECT_EQ(changes[1].index, 3);
  StopEngine(TheShow());

  UseSetlist("1 9");
  EXPECT_FALSE(PlayNext(TheShow())) << "nothing after it to play";
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_FALSE(host.IsPlaying());
}

// A song whose region is gone is passed over as if it were not in the setlist: the hand-over goes on to
// the song after it when that one starts by itself, whatever the missing one's own setting.
TEST_P(UserStop, AHandOverPassesOverAMissingSongToTheAutoStartSongAfterIt) {
  for (const char* setlist : {"1 7* 2*", "1 7 2*"}) {
    SCOPED_TRACE(setlist);
    host.Project() = standin::FakeProject();
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.SetOutputLatency(GetParam() / 1000.0);
    AddRegions({{1, 0, 8}, {2, 12, 20}});
    if (!Loaded()) Load();
    host.SetConfigInt("smoothseek", 4);
    UseSetlist(setlist);
    ASSERT_TRUE(StartShow(TheShow()));
    RunTicksFor(9000);
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_EQ(TheShow().setlist.currentIndex, 2);
    EXPECT_GE(host.PlayPosition(), 12.0);
    EXPECT_LT(host.PlayPosition(), 14.0);
    EXPECT_TRUE(IsPlayed(TheApp(), 0));
    EXPECT_FALSE(IsPlayed(TheApp(), 1)) << "a song passed over is not played";
    EXPECT_EQ(TheInterface().notice, "Song 2 passed over: its region is not in this project.");
    EndShow(TheShow());
  }
}

// --- Starting a show ------------------------------------------------------------------------------

TEST_F(LiveShow, StartShowBeginsAtTheFirstSongAndStoresTheShow) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("P 2 1");
  TheInterface().playedSet = {0, 2};
  ASSERT_TRUE(StartShow(TheShow()));
  FollowShowChanges(TheApp());
  EXPECT_EQ(TheShow().setlist.currentIndex, 1);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_EQ(TheShow().clock.startMs, clock.wallMs);
  EXPECT_EQ(TheShow().clock.currentIndex, 1);
  EXPECT_DOUBLE_EQ(TheShow().clock.remainingSeconds, TheShow().clock.durationSeconds);
  EXPECT_TRUE(TheInterface().playedSet.empty());
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 8);
  EXPECT_EQ(host.Project().ExtStateValue("Gigbolt", "show_status").value_or(""), "LIVE");
  EXPECT_EQ(host.Project().ExtStateValue("Gigbolt", "show_current").value_or(""), "1");
}

TEST_F(LiveShow, AShowThatCannotPlayStaysPrepared) {
  AddRegions({{1, 0, 8}});
  Load();
  UseSetlist("P P");
  EXPECT_FALSE(StartShow(TheShow()));
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_EQ(TheShow().clock.startMs, 0);
  EXPECT_NE(host.Project().ExtStateValue("Gigbolt", "show_status").value_or(""), "LIVE");
  EXPECT_NE(TheInterface().page, Page::LIVE);
}

TEST_F(LiveShow, ARefusedStartLeavesTheLiveButtonAndThePlayedMarksAsTheyWere) {
  AddRegions({{1, 0, 8}});
  Load();
  struct Case {
    const char* what;
    const char* setlist;
    std::function<void()> breakIt;
  };
  const Case cases[] = {
      {"no song's region is in the project", "7 8", [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseSetlist(c.setlist);
    EnterLivePage(TheApp());  // before a show the live page offers the selected song
    ASSERT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED);
    TheInterface().playedSet = {0};
    c.breakIt();
    EXPECT_FALSE(StartShow(TheShow()));
    EXPECT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED);
    EXPECT_EQ(TheInterface().playedSet, PlayedSet{0});
    EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
    EXPECT_FALSE(host.IsPlaying()) << "nothing else is played in its place";
  }
}

TEST_F(LiveShow, AShowStartedFromTheLivePageOffersThePlayNextButtonFromItsFirstSong) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 2");
  EnterLivePage(TheApp());
  ASSERT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED);
  ASSERT_TRUE(StartShow(TheShow()));
  FollowShowChanges(TheApp());
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);
  RunTicksFor(4000);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);
}

TEST_F(LiveShow, ASongWhoseRegionIsMissingIsNeverPlayedItself) {
  AddRegions({{1, 0, 8}, {2, 8, 16}});
  Load();
  UseSetlist("1 7 2", 1);
  EXPECT_FALSE(PlayCurrent(TheShow())) << "PLAY SELECTED on the missing song";
  EXPECT_FALSE(host.IsPlaying());
  UseSetlist("1 7", 0);
  EXPECT_FALSE(PlayNext(TheShow())) << "PLAY NEXT into the missing song";
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_EQ(SongNumberAt(TheShow().setlist, 1), 2) << "the number its message names";
  EXPECT_EQ(SongNumberAt(SetlistFrom("P 1 P 7"), 3), 2);
}

}  // namespace
