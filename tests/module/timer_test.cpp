#include "support/app_access.h"
#include "module/timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "host/host_api.h"
#include "project/project_memory.h"
#include "show/show_controller.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "support/host_fixture.h"
#include "support/setlist_text.h"
#include "support/stored_setlist.h"

namespace {

class TimerTest : public HostFixture {
 protected:
  void SetUp() override {
    host.Project().path = "/shows/first.rpp";
    host.Project().AddRegion(1, "One", 0.0, 60.0);
    host.Project().AddRegion(2, "Two", 60.0, 120.0);
    StoreSetlist(host.Project(), SetlistFrom("1 2*"), 3600.0);
    ASSERT_TRUE(LoadModule());
    Tick();  // the first tick meets the project
  }

  // A second project tab with its own songs and setlist.
  ReaProject* OpenSecondProject() {
    standin::FakeProject other;
    other.path = "/shows/second.rpp";
    other.AddRegion(7, "Seven", 0.0, 30.0);
    StoreSetlist(other, SetlistFrom("7"), 1200.0);
    return host.AddProject(std::move(other));
  }
};

TEST_F(TimerTest, SwitchingProjectStopsTheShowAndLoadsTheOtherProjectsSetlist) {
  ASSERT_TRUE(StartShow(TheApp().show));
  TheInterface().autoStartEnabled = true;
  TheInterface().autoStartHour = 21;
  RunMs(300);
  ASSERT_TRUE(host.IsPlaying());
  ASSERT_EQ(TheInterface().page, Page::LIVE);
  const int stopsBefore = host.CallCount("OnStopButton");

  OpenSecondProject();
  host.Play();  // the host plays the new tab; the module must not have started it
  Tick();

  EXPECT_GT(host.CallCount("OnStopButton"), stopsBefore);
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_EQ(TheShow().clock.startMs, 0);
  EXPECT_FALSE(TheInterface().autoStartEnabled);
  EXPECT_EQ(TheInterface().autoStartHour, 0);
  EXPECT_EQ(Describe(TheShow().setlist), "7");
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 1200.0);
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);
  EXPECT_TRUE(TheInterface().playedSet.empty());
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);
}

// Each tab has its own transport, and the host keeps repeat and the time selection per project.
TEST_F(TimerTest, SwitchingToAnotherTabAndBackDuringAShowLeavesEachProjectAsItWas) {
  host.SetRepeat(true);
  host.SetTimeSelection(5.0, 9.0);
  ReaProject* first = host.CurrentProject();
  OpenSecondProject();
  host.SetRepeat(false);
  host.SetTimeSelection(1.0, 2.0);
  Tick();
  ASSERT_TRUE(host.SwitchToProject(0));
  Tick();
  ASSERT_EQ(Describe(TheShow().setlist), "1 2*");

  ASSERT_TRUE(StartShow(TheApp().show));
  RunMs(1000);
  ASSERT_FALSE(host.RepeatOn());
  ASSERT_TRUE(host.IsPlaying());

  ASSERT_TRUE(host.SwitchToProject(1));
  EXPECT_FALSE(host.IsPlaying()) << "the tab left stops";
  Tick();
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(Describe(TheShow().setlist), "7");
  EXPECT_FALSE(host.RepeatOn()) << "the first project's repeat is not given back here";
  EXPECT_DOUBLE_EQ(host.SelectionStart(), 1.0);
  EXPECT_DOUBLE_EQ(host.SelectionEnd(), 2.0);
  RunMs(500);
  EXPECT_FALSE(host.IsPlaying());

  ASSERT_TRUE(host.SwitchToProject(0));
  Tick();
  EXPECT_EQ(host.CurrentProject(), first);
  EXPECT_EQ(Describe(TheShow().setlist), "1 2*");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE) << "the show stored with the project comes back";
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY) << "the song left unfinished is offered";
  EXPECT_TRUE(host.RepeatOn()) << "given back in its own project";
  EXPECT_DOUBLE_EQ(host.SelectionStart(), 5.0);
  EXPECT_DOUBLE_EQ(host.SelectionEnd(), 9.0);
  ASSERT_TRUE(PlayCurrent(TheApp().show)) << "the band carries on in the project the show belongs to";
  RunMs(300);
  EXPECT_TRUE(host.IsPlaying());
}

TEST_F(TimerTest, ASongPlayedBeforeLeavingTheProjectIsStillPlayedWhenItComesBack) {
  ReaProject* first = host.CurrentProject();
  OpenSecondProject();
  Tick();
  ASSERT_TRUE(host.SwitchToProject(0));
  Tick();
  ASSERT_TRUE(StartShow(TheApp().show));
  Tick();
  const std::int64_t started = TheShow().clock.startMs;
  ASSERT_TRUE(PlayNext(TheApp().show));  // the first song is left for the second
  MarkPlayed(TheApp(), 0);
  Tick();
  ASSERT_TRUE(host.SwitchToProject(1));
  Tick();
  ASSERT_TRUE(host.SwitchToProject(0));
  Tick();
  EXPECT_EQ(host.CurrentProject(), first);
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_EQ(TheShow().clock.startMs, started) << "the clock counts from the show's own start";
  EXPECT_EQ(TheShow().setlist.currentIndex, 1);
  EXPECT_TRUE(IsPlayed(TheApp(), 0));
  EXPECT_FALSE(TheShow().live.playing);
}

TEST_F(TimerTest, SavingUnderANewPathKeepsTheShowPlaying) {
  ASSERT_TRUE(StartShow(TheApp().show));
  RunMs(300);
  const int countReads = host.CallCount("GetProjExtState");
  const int stops = host.CallCount("OnStopButton");
  host.SetProjectPath("/shows/first-copy.rpp");
  Tick();
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  EXPECT_EQ(host.CallCount("GetProjExtState"), countReads) << "the same project: nothing is read again";
  EXPECT_EQ(host.CallCount("OnStopButton"), stops);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_EQ(RememberedProjectPath(TheApp().project), "/shows/first-copy.rpp");
}

TEST_F(TimerTest, ClosingTheLastProjectResetsOnce) {
  EnterSetupPage(TheApp());
  host.CloseProject();
  ASSERT_EQ(host.CurrentProject(), nullptr);
  const int stops = host.CallCount("OnStopButton");
  Tick();
  EXPECT_EQ(host.CallCount("OnStopButton"), stops + 1);
  EXPECT_TRUE(TheShow().setlist.items.empty());
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);

  EnterSetupPage(TheApp());
  Tick(3);
  EXPECT_EQ(host.CallCount("OnStopButton"), stops + 1);
  EXPECT_EQ(TheInterface().page, Page::SETLIST_SETUP);
}

TEST_F(TimerTest, WithoutProjectEnumerationTheLoadedStateIsKept) {
  UnloadModule();
  ClearHostApi();
  host.Omit("EnumProjects");
  ASSERT_TRUE(LoadModule());
  EnterSetupPage(TheApp());
  OpenSecondProject();
  Tick(2);
  EXPECT_EQ(Describe(TheShow().setlist), "1 2*");
  EXPECT_EQ(TheInterface().page, Page::SETLIST_SETUP);
}

TEST_F(TimerTest, TicksReadTheMarkersOnlyWhenTheProjectChangedOrASecondPassed) {
  ASSERT_TRUE(StartShow(TheApp().show));
  RunMs(57900);
  ASSERT_TRUE(TheShow().live.playing);

  // The last bar of song 1 (58 to 60 s at 120 BPM): the engine looks up its auto-start successor and
  // the show clock sums the rest of the setlist, both from the project, which has not changed.
  host.ClearCalls();
  AdvanceMs(150);
  Tick();
  ASSERT_EQ(host.CallCount("SetEditCurPos"), 1) << "the jump to song 2 was asked for";
  EXPECT_EQ(host.CallCount("CountProjectMarkers"), 0);
  const double remaining = TheShow().clock.playbackRemainingSeconds;

  // An edit moves the change count: the next tick reads the project, once.
  host.Project().MoveRegion(2, 60.0, 150.0);  // the next song grows by 30 s
  AdvanceMs(30);
  Tick();
  EXPECT_EQ(host.CallCount("CountProjectMarkers"), 1);
  EXPECT_NEAR(TheShow().clock.playbackRemainingSeconds, remaining - 0.03 + 30.0, 1e-6);

  // Without a change, ticks read nothing for a second, then once: the safety net.
  std::vector<int> readsPerTick;
  for (int i = 0; i < 40; ++i) {
    const int before = host.CallCount("CountProjectMarkers");
    AdvanceMs(30);
    Tick();
    readsPerTick.push_back(host.CallCount("CountProjectMarkers") - before);
  }
  std::vector<int> expected(40, 0);
  expected[33] = 1;  // the first tick a second after the reading: 34 × 30 ms
  EXPECT_EQ(readsPerTick, expected);
}

// A host call made inside the tick that lets the host run its timers again.
// It re-enters once, so that a missing guard shows as a second project lookup rather than a crash.
int g_reentries = 0;
double ReenteringPlayPosition() {
  standin::FakeHost* host = standin::FakeHost::Current();
  if (g_reentries++ == 0) host->FireTimer();
  return host->PlayPosition();
}

TEST_F(TimerTest, ATickStartedInsideATickReturnsWithoutEffect) {
  UnloadModule();
  ClearHostApi();
  host.Override("GetPlayPosition", reinterpret_cast<void*>(&ReenteringPlayPosition));
  ASSERT_TRUE(LoadModule());
  // Ticks that do not re-enter, first to settle (the first tick reads more), then one to count the
  // project lookups of a tick.
  g_reentries = 1;
  Tick();
  host.ClearCalls();
  Tick();
  const int lookupsOfATick = host.CallCount("EnumProjects");
  ASSERT_GT(lookupsOfATick, 0);
  host.ClearCalls();
  g_reentries = 0;
  Tick();
  ASSERT_GT(g_reentries, 0);
  // A nested tick would have looked the project up again.
  EXPECT_EQ(host.CallCount("EnumProjects"), lookupsOfATick);
  EXPECT_EQ(Describe(TheShow().setlist), "1 2*");
}

struct DisplayNameCase {
  const char* path;
  const char* name;
};

TEST(ProjectDisplayName, TakesTheFileNameWithoutItsLastExtension) {
  const DisplayNameCase cases[] = {
      {"C:\\Shows\\my.live.set.rpp", "my.live.set"},
      {"/home/band/.rpp", ".rpp"},
      {"", "Untitled Project"},
      {"/home/band/tour/", "tour"},
      {"C:\\Shows\\Gig\\\\", "Gig"},
      {"plain", "plain"},
      {"/", "Untitled Project"},
  };
  for (const DisplayNameCase& c : cases) EXPECT_EQ(ProjectDisplayName(c.path), c.name) << c.path;
}

}  // namespace
