// The server's threads under load: phones connecting, sending and leaving, discovery requests and a
// timer tick pumping and broadcasting on its own thread, all while Stop is called. Run under
// ThreadSanitizer by scripts/sanitize, this is where a data race between the threads would show.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "remote/server_fixture.h"

namespace {

TEST_F(RemoteServerTest, StopDuringTrafficEndsEveryThreadAndClosesEveryPhone) {
#ifdef _WIN32
  // Wine's sockets take seconds for what this test does thousands of times a second (eight phones
  // connecting and leaving in a loop); the threads' interplay is checked natively and under
  // ThreadSanitizer, and Stop with phones connected is checked in both trees by the server tests.
  GTEST_SKIP() << "load test of the native build";
#endif
  std::atomic<int> handledLines{0};
  std::atomic<int> states{0};
  server.SetCommandHandler([&](const std::string&) { ++handledLines; });
  server.SetStateProvider([&] { return "{\"state\":" + std::to_string(states++) + "}"; });
  std::unique_ptr<peer::TcpPeer> steady = Connect();

  std::atomic<bool> finish{false};
  std::atomic<int> ticks{0};
  // The host's user-interface thread: every tick runs the commands, then sends the state.
  std::thread tick([&] {
    while (!finish) {
      server.PumpCommands();
      clock.AdvanceMs(50);
      server.BroadcastState();
      ++ticks;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::vector<std::thread> phones;
  for (int p = 0; p < 8; ++p) {
    phones.emplace_back([&, p] {
      for (int round = 0; !finish && round < 100000; ++round) {
        peer::TcpPeer phone(server.Port());
        if (!phone.connected()) continue;
        std::string lines;
        for (int i = 0; i < 20; ++i) lines += "{\"cmd\":\"PING\",\"phone\":" + std::to_string(p) + "}\n";
        if (!phone.Send(lines)) continue;
        phone.ReadLine(100);
        if (round % 2 == 0) phone.ReadLine(100);  // every other phone leaves without reading on
      }
    });
  }
  std::thread discovery([&] {
    peer::UdpPeer finder;
    const std::uint16_t port = server.BoundDiscoveryPort();
    while (!finish) {
      finder.SendTo(port, "KESTRYL_DISCOVER");
      finder.Receive(20);
    }
  });

  EXPECT_TRUE(peer::WaitFor([&] { return handledLines >= 2000; }, 30000));
  EXPECT_TRUE(steady->ReadLine().has_value());  // the welcome was read by Connect; this is a state
  const peer::Clock::time_point before = peer::Clock::now();
  server.Stop();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(peer::Clock::now() - before);
  EXPECT_LT(took.count(), 1000);
  EXPECT_EQ(server.ClientCount(), 0u);
  EXPECT_EQ(server.Port(), 0);
  EXPECT_TRUE(steady->WaitClosed());
  // The tick goes on after Stop, as the host's timer does until unload.
  const int ticksAtStop = ticks;
  EXPECT_TRUE(peer::WaitFor([&] { return ticks >= ticksAtStop + 10; }));
  const int handledAtStop = handledLines;

  finish = true;
  tick.join();
  for (std::thread& phone : phones) phone.join();
  discovery.join();
  server.PumpCommands();
  EXPECT_EQ(handledLines, handledAtStop);  // what was queued when Stop came was discarded, not run later
}

}  // namespace
