// The web remote's link to the module: it connects, passes on state objects only, sends commands,
// and finds the instance again after the host restarted on another port.
#include "tools/remote/module_link.h"

#include <gtest/gtest.h>

#include "remote/server_fixture.h"

namespace remote_tool {
namespace {

class ModuleLinkTest : public RemoteServerTest {
 protected:
  TargetOptions ByDiscovery() const {
    TargetOptions options;
    options.hostGiven = true;
    options.host = platform::kLoopbackAddress;
    options.discoveryPort = server.BoundDiscoveryPort();
    return options;
  }

  // Broadcasts (past the build limit) until the link shows a snapshot that satisfies `done`.
  bool BroadcastUntil(ModuleLink& link, const std::function<bool(const LinkSnapshot&)>& done) {
    return peer::WaitFor(
        [&] {
          Broadcast();
          return done(link.WaitForChange(link.Current().version, 20));
        },
        10000);
  }

  std::string state = "{\"type\":\"STATE\",\"n\":1}";
};

TEST_F(ModuleLinkTest, PassesOnStateObjectsAndSendsCommands) {
  server.SetStateProvider([this] { return state; });
  ModuleLink link(ByDiscovery());
  std::vector<std::string> reports;
  link.SetReporter([&](const std::string& message) { reports.push_back(message); });
  link.Start();
  ASSERT_TRUE(BroadcastUntil(link, [&](const LinkSnapshot& s) { return s.connected && s.state == state; }));
  EXPECT_NE(link.Current().where.find(server.InstanceId()), std::string::npos);

  // Lines that are no state object, or that would split an event, do not reach the pages.
  for (const char* other : {"not json", "{\"type\":\"OTHER\"}", "{\"type\":\"STATE\",\r\"n\":2}"}) {
    state = other;
    Broadcast();
  }
  state = "{\"type\":\"STATE\",\"n\":3}";
  ASSERT_TRUE(BroadcastUntil(link, [&](const LinkSnapshot& s) { return s.state == state; }));

  EXPECT_TRUE(link.Send("{\"cmd\":\"LIVE_PLAY_NEXT\"}"));
  EXPECT_TRUE(PumpUntil("{\"cmd\":\"LIVE_PLAY_NEXT\"}"));
  link.Stop();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().rfind("connected to ", 0), 0u) << reports.front();
}

TEST_F(ModuleLinkTest, FindsTheInstanceAgainAfterARestart) {
  server.SetStateProvider([this] { return state; });
  ModuleLink link(ByDiscovery());
  link.Start();
  ASSERT_TRUE(BroadcastUntil(link, [](const LinkSnapshot& s) { return s.connected && !s.state.empty(); }));

  const std::uint16_t discoveryPort = server.BoundDiscoveryPort();
  server.Stop();
  ASSERT_TRUE(peer::WaitFor([&] { return !link.Current().connected; }, 10000));
  const LinkSnapshot lost = link.Current();
  EXPECT_NE(lost.problem.find("lost"), std::string::npos) << lost.problem;
  EXPECT_EQ(lost.state, state);  // the last state stays, for the pages to show as out of date
  EXPECT_FALSE(link.Send("{\"cmd\":\"PING\"}"));

  server.SetDiscoveryPort(discoveryPort);
  ASSERT_TRUE(server.Start());
  state = "{\"type\":\"STATE\",\"n\":2}";
  ASSERT_TRUE(BroadcastUntil(link, [&](const LinkSnapshot& s) { return s.connected && s.state == state; }));
  link.Stop();
}

TEST_F(ModuleLinkTest, StopWakesEveryWaiter) {
  ModuleLink link(ByDiscovery());
  link.Start();
  link.Stop();
  EXPECT_TRUE(link.Stopping());
  const auto before = std::chrono::steady_clock::now();
  link.WaitForChange(link.Current().version, 5000);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

}  // namespace
}  // namespace remote_tool
