// When the module's timer sends the state to the phones: the line that shows a phone's command leaves
// in the tick that performed it (a host action's in the next tick), one line a tick at most, and
// playback alone builds a line at most every 50 ms of the module's clock.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "remote/server.h"
#include "remote/socket_peer.h"
#include "remote/state_message.h"
#include "remote/strict_json.h"
#include "show/show_controller.h"
#include "show/live_engine.h"
#include "show/show_state.h"
#include "support/app_access.h"
#include "support/host_fixture.h"
#include "support/setlist_text.h"
#include "support/stored_setlist.h"

namespace {

class TickStateTest : public HostFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sockets.ok);
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.Project().AddRegion(1, "One", 0.0, 600.0);
    host.Project().AddRegion(2, "Two", 600.0, 1200.0);
    StoreSetlist(host.Project(), SetlistFrom("1 2"), 3600.0);
    ASSERT_TRUE(LoadModule());
    TheRemoteServer()->SetStateProvider([this] {
      ++builds;
      return BuildStateMessage();
    });
    Tick();  // the first tick meets the project
    ASSERT_TRUE(StartShow(TheApp().show));
    RunMs(200, 10);
    ASSERT_TRUE(host.IsPlaying());

    phone.emplace(TheRemoteServer()->Port());
    ASSERT_TRUE(phone->connected());
    ASSERT_TRUE(phone->ReadLine().has_value());  // welcome
    ASSERT_TRUE(peer::WaitFor([] { return TheRemoteServer()->ClientCount() == 1; }));
    RunMs(60, 10);  // a build, which the new phone gets whole
    ASSERT_TRUE(ReadState().has_value());
  }

  void TearDown() override {
    phone.reset();
    if (Loaded()) {
      StopEngine(TheApp().show);
      TheRemoteServer()->SetStateProvider(BuildStateMessage);
    }
  }

  // Fires the timer; how many state lines it built.
  int BuildsOfOneTick() {
    const int before = builds;
    Tick();
    return builds - before;
  }

  // Ticks without moving the clock, so that playback builds nothing, until `done`; each tick's builds.
  std::vector<int> TickUntil(const std::function<bool()>& done) {
    std::vector<int> perTick;
    peer::WaitFor([&] {
      perTick.push_back(BuildsOfOneTick());
      return done();
    });
    return perTick;
  }

  // The newest state line the phone has: a tick hands its line to the system before it returns.
  std::optional<std::string> ReadState() {
    std::optional<std::string> line = phone->ReadLine();
    while (line) {
      std::optional<std::string> next = phone->ReadLine(20);
      if (!next) break;
      line = std::move(next);
    }
    return line;
  }

  peer::SocketLibrary sockets;
  std::optional<peer::TcpPeer> phone;
  int builds = 0;
};

TEST_F(TickStateTest, APhonesCommandsLeaveInTheTickThatPerformedThemOneLineATick) {
  // Within 50 ms of the last build, so only the command can make a tick build.
  AdvanceMs(10);
  EXPECT_EQ(BuildsOfOneTick(), 0);

  ASSERT_TRUE(phone->Send("{\"cmd\":\"OPTIONS_TIME_SIG_BPM\",\"enabled\":false}\n"));
  std::vector<int> perTick = TickUntil([] { return !TheInterface().showTimeSigBpm; });
  ASSERT_FALSE(TheInterface().showTimeSigBpm);
  EXPECT_EQ(perTick.back(), 1);  // the tick that performed it built the line
  perTick.pop_back();
  EXPECT_EQ(perTick, std::vector<int>(perTick.size(), 0));  // and none before it
  std::optional<std::string> line = ReadState();
  ASSERT_TRUE(line.has_value());
  EXPECT_NE(line->find("\"showTimeSignatureAndBpm\":false,"), std::string::npos);

  // Two commands that each ask for the state at once: whichever ticks perform them, each tick sends one
  // line at most, and the last shows both.
  ASSERT_TRUE(
      phone->Send("{\"cmd\":\"OPTIONS_LIVE_MARKERS\",\"enabled\":false}\n"
                  "{\"cmd\":\"OPTIONS_TIME_SIG_BPM\",\"enabled\":true}\n"));
  perTick = TickUntil([] { return !TheInterface().showMarkerNames && TheInterface().showTimeSigBpm; });
  for (const int built : perTick) EXPECT_LE(built, 1);
  EXPECT_EQ(perTick.back(), 1);
  line = ReadState();
  ASSERT_TRUE(line.has_value());
  EXPECT_NE(line->find("\"showTimeSignatureAndBpm\":true,"), std::string::npos);
  EXPECT_EQ(*line, BuildStateMessage());
}

TEST_F(TickStateTest, PlaybackAloneBuildsAtMostEvery50Ms) {
  std::vector<std::uint64_t> buildingTicks;
  for (int i = 0; i < 100; ++i) {
    AdvanceMs(10);
    if (BuildsOfOneTick() != 0) buildingTicks.push_back(clock.tickMs);
  }
  ASSERT_EQ(buildingTicks.size(), 20u);  // a second of 10 ms ticks, every fifth builds
  for (std::size_t i = 1; i < buildingTicks.size(); ++i)
    EXPECT_GE(buildingTicks[i] - buildingTicks[i - 1], 50u);
  EXPECT_TRUE(ReadState().has_value());
}

// A host action (a shortcut the user pressed) is performed between ticks: the next tick sends its state.
TEST_F(TickStateTest, AHostActionsStateLeavesInTheNextTick) {
  AdvanceMs(10);
  ASSERT_TRUE(host.RunAction("Gigbolt_EngineStop"));
  EXPECT_EQ(BuildsOfOneTick(), 1);
  const std::optional<std::string> line = ReadState();
  ASSERT_TRUE(line.has_value());
  EXPECT_NE(line->find("\"playing\":false,"), std::string::npos);
}

// The host's music goes on while a tick runs: what the phones are told in that tick is what the tick's
// snapshot read, the window's reading, however far the host has moved by the time the line is built.
TEST_F(TickStateTest, TheLineAndThePageViewShowTheTicksReadingOfTheHost) {
  standin::FakeProject& p = host.Project();
  p.AddMarker(1, "Verse", 10.0);
  p.AddMarker(2, "Chorus", 300.0);
  p.tempo.AddPoint(standin::TempoPoint{300.0, 90.0, 3, 4});
  host.Seek(100.0);
  AdvanceMs(60);
  Tick();  // the engine takes up the seek
  ASSERT_TRUE(TheShow().live.playing);
  ASSERT_TRUE(ReadState().has_value());

  TheRemoteServer()->SetStateProvider([this] {
    ++builds;
    host.Seek(350.0);  // the music moved on after the snapshot
    return BuildStateMessage();
  });
  AdvanceMs(60);
  ASSERT_EQ(BuildsOfOneTick(), 1);
  const double read = TheInterface().snapshot.position;
  ASSERT_GE(read, 100.0);
  ASSERT_LT(read, 300.0);

  const std::optional<std::string> line = ReadState();
  ASSERT_TRUE(line.has_value());
  std::string error;
  const std::optional<strict_json::Value> state = strict_json::Parse(*line, &error);
  ASSERT_TRUE(state.has_value()) << error;
  const auto member = [&state](const char* key) {
    const strict_json::Value* value = state->Find(key);
    return value != nullptr ? value->raw : std::string("<missing>");
  };
  EXPECT_EQ(member("currentMarkerName"), "\"Verse\"");
  EXPECT_EQ(member("timeSignature"), "\"4/4\"");
  EXPECT_EQ(member("bpm"), "120.0000");
  EXPECT_DOUBLE_EQ(std::stod(member("position")), read);
  const strict_json::Value* practise = state->Find("practise");
  ASSERT_NE(practise, nullptr);
  ASSERT_NE(practise->Find("position"), nullptr);
  EXPECT_DOUBLE_EQ(std::stod(practise->Find("position")->raw), read);

  // The page's view of the same tick names the same section and signature.
  const SharedPageView view = BuildPageView();
  ASSERT_NE(view, nullptr);
  const auto field = [&view](const std::string& key) {
    for (const PageField& f : view->fields)
      if (key == f.key) return f.value;
    return std::string("<missing>");
  };
  EXPECT_EQ(field("currentMarkerName"), "\"Verse\"");
  EXPECT_EQ(field("timeSignature"), "\"4/4\"");
  EXPECT_EQ(field("bpm"), "120.0000");
}

}  // namespace
