// The phone page's server as part of the remote server: its port, its pages among the clients and a
// prompt stop. What it serves and its bounds are checked by tests/remote/page_peer_test.py.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "remote/page_view.h"
#include "remote/server_fixture.h"

namespace {

std::string UpgradeRequest(std::uint16_t port) {
  const std::string host = "127.0.0.1:" + std::to_string(port);
  return "GET /ws HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
         "Sec-WebSocket-Version: 13\r\n\r\n";
}

TEST_F(RemoteServerTest, PagesAreClientsAndStopReturnsPromptlyWithPagesOpen) {
  const std::uint16_t pagePort = server.PagePort();
  ASSERT_NE(pagePort, 0);
  std::vector<std::unique_ptr<peer::TcpPeer>> pages;
  for (int i = 0; i < 8; ++i) {
    pages.push_back(std::make_unique<peer::TcpPeer>(pagePort));
    ASSERT_TRUE(pages.back()->Send(UpgradeRequest(pagePort)));
    const std::optional<std::string> status = pages.back()->ReadLine();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->rfind("HTTP/1.1 101", 0), 0u) << *status;
  }
  peer::TcpPeer phone(server.Port());
  EXPECT_TRUE(peer::WaitFor([&] { return server.ClientCount() == 9; })) << server.ClientCount();

  const auto started = std::chrono::steady_clock::now();
  server.Stop();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, std::chrono::milliseconds(500));
  EXPECT_EQ(server.PagePort(), 0);
  EXPECT_EQ(server.ClientCount(), 0u);
}

// A view with one list and one field.
SharedPageView OneView(std::uint64_t version, int elapsed) {
  auto view = std::make_shared<PageView>();
  view->lists.push_back(
      PageList{"setlist", version, PageListMessage("setlist", version, "[{\"name\":\"Opener\"}]")});
  view->fields.push_back(PageField{"showElapsed", std::to_string(elapsed)});
  return view;
}

// Pages that send empty messages without pause, and pages that send messages that are no command:
// each is cut off once its share is used up, and Stop ends the server at once whatever they do.
TEST_F(RemoteServerTest, StopReturnsPromptlyWhilePagesFloodIt) {
  const std::uint16_t pagePort = server.PagePort();
  ASSERT_NE(pagePort, 0);
  // Masked text frames from a client: empty ones, and ones that hold "x".
  const std::string empty("\x81\x80\x01\x02\x03\x04", 6);
  const std::string stray("\x81\x81\x00\x00\x00\x00x", 7);
  std::atomic<bool> flooding{true};
  std::atomic<int> cutOff{0};
  std::vector<std::thread> flooders;
  for (const std::string& frame : {empty, stray}) {
    std::string chunk;
    while (chunk.size() < 32 * 1024) chunk += frame;
    flooders.emplace_back([&, chunk, pagePort] {
      while (flooding) {
        peer::TcpPeer page(pagePort);
        if (!page.Send(UpgradeRequest(pagePort)) || !page.ReadLine(500)) continue;
        while (flooding && page.Send(chunk)) {
        }
        if (flooding) ++cutOff;
      }
    });
  }
  EXPECT_TRUE(peer::WaitFor([&] { return cutOff >= 4; })) << "pages that flood are cut off";
  const auto started = std::chrono::steady_clock::now();
  server.Stop();
  const auto took = std::chrono::steady_clock::now() - started;
  flooding = false;
  for (std::thread& flooder : flooders) flooder.join();
  // 100 ms on a quiet machine; generous for a loaded one.
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  EXPECT_EQ(server.PagePort(), 0);
}

// A page is greeted, then sent the lists and the fields it has not got, and a beat while nothing
// changes; after a restart its page server is new, so a page opened then gets everything again.
TEST_F(RemoteServerTest, PagesAreSentWhatChangedAndABeatAndAfterARestartEverything) {
  server.SetStateProvider([] { return std::string("{\"type\":\"STATE\"}"); });
  int elapsed = 1;
  std::uint64_t version = 1;
  server.SetPageViewProvider([&](bool) { return OneView(version, elapsed); });
  // With only pages listening, views are built at most every kPageBuildIntervalNs.
  const auto broadcast = [this] {
    clock.AdvanceMs(RemoteServer::kPageBuildIntervalNs / 1000000);
    server.BroadcastState();
  };
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    if (run == 1) {
      server.Stop();
      ASSERT_TRUE(server.Start());
    }
    const std::uint16_t pagePort = server.PagePort();
    peer::TcpPeer page(pagePort);
    ASSERT_TRUE(page.Send(UpgradeRequest(pagePort)));
    ASSERT_TRUE(page.ReadUntil("{\"type\":\"HELLO\",\"version\":\""));
    ASSERT_TRUE(WaitForClients(1));
    broadcast();
    EXPECT_TRUE(page.ReadUntil("{\"type\":\"LIST\",\"name\":\"setlist\",\"version\":" +
                               std::to_string(version) + ",\"items\":[{\"name\":\"Opener\"}]}"));
    EXPECT_TRUE(page.ReadUntil("{\"type\":\"NOW\",\"showElapsed\":" + std::to_string(elapsed) + "}"));
    ++elapsed;
    broadcast();
    EXPECT_TRUE(page.ReadUntil("{\"type\":\"NOW\",\"showElapsed\":" + std::to_string(elapsed) + "}"));
    // Nothing changed: no message until the last one is old enough, then a beat.
    broadcast();
    EXPECT_FALSE(page.ReadUntil("{\"type\":\"NOW\"}", 200));
    clock.AdvanceMs(PageServer::kBeatNs / 1000000);
    broadcast();
    EXPECT_TRUE(page.ReadUntil("{\"type\":\"NOW\"}"));
    ++version;
  }
}

// A TCP phone that asks for the compact messages gets them as its lines, and no state line; the
// others keep their state lines.
TEST_F(RemoteServerTest, ATcpPhoneMayAskForTheCompactMessages) {
  server.SetStateProvider([] { return std::string("{\"type\":\"STATE\"}"); });
  int elapsed = 5;
  server.SetPageViewProvider([&](bool) { return OneView(1, elapsed); });
  auto compact = Connect();
  auto plain = Connect();
  ASSERT_TRUE(compact->Send("{\"cmd\":\"COMPACT_STATE\"}\n"));
  // The request is taken as it arrives; it is no command for the module.
  ASSERT_TRUE(peer::WaitFor([&] {
    Broadcast();
    const std::optional<std::string> line = compact->ReadLine(50);
    if (!line) return false;
    if (line->find("\"type\":\"STATE\"") != std::string::npos) return false;  // sent before the request
    EXPECT_EQ(*line,
              "{\"type\":\"LIST\",\"name\":\"setlist\",\"version\":1,\"items\":[{\"name\":\"Opener\"}]}");
    return true;
  }));
  EXPECT_EQ(compact->ReadLine(), "{\"type\":\"NOW\",\"showElapsed\":5}");
  ++elapsed;
  Broadcast();
  EXPECT_EQ(compact->ReadLine(), "{\"type\":\"NOW\",\"showElapsed\":6}");
  clock.AdvanceMs(PageServer::kBeatNs / 1000000);
  Broadcast();
  EXPECT_EQ(compact->ReadLine(), "{\"type\":\"NOW\"}");
  EXPECT_EQ(plain->ReadLine(), "{\"type\":\"STATE\"}");
  server.PumpCommands();
  EXPECT_TRUE(handled.empty());
}

// Nothing is built while nobody is connected.
TEST_F(RemoteServerTest, NothingIsBuiltForNobody) {
  int builds = 0;
  server.SetStateProvider([&] {
    ++builds;
    return std::string("{}");
  });
  Broadcast();
  server.BroadcastState(true);
  EXPECT_EQ(builds, 0);
  auto phone = Connect();
  Broadcast();
  EXPECT_EQ(builds, 1);
}

TEST(PageServerPorts, TheNextFreePortIsTakenAndWithoutAnyTheRestRuns) {
  peer::SocketLibrary sockets;
  ASSERT_TRUE(sockets.ok);
  peer::HeldPort held;
  ASSERT_NE(held.port, 0);
  RemoteServer server;
  server.SetDiscoveryPort(0);

  server.SetPagePorts({held.port, held.port});
  ASSERT_TRUE(server.Start()) << "the TCP protocol does not depend on the page";
  EXPECT_NE(server.Port(), 0);
  EXPECT_EQ(server.PagePort(), 0);
  server.Stop();

  if (!held.nextFree) GTEST_SKIP() << "the port after the held one is in use by someone else";
  server.SetPagePorts({held.port, static_cast<std::uint16_t>(held.port + 1)});
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(server.PagePort(), held.port + 1);
  server.Stop();
}

}  // namespace
