// The phone page's server as part of the remote server: its port, its pages among the clients and a
// prompt stop. What it serves and its bounds are checked by tests/remote/page_peer_test.py.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// The server hands the pages a state only when it changed; after a restart its page server is new, so
// the first state is new to it even when the text is the one from before.
TEST_F(RemoteServerTest, APageOpenedAfterARestartIsSentTheState) {
  server.SetStateProvider([] { return std::string("{\"type\":\"STATE\",\"same\":true}"); });
  Broadcast();
  server.Stop();
  ASSERT_TRUE(server.Start());
  const std::uint16_t pagePort = server.PagePort();
  peer::TcpPeer page(pagePort);
  ASSERT_TRUE(page.Send(UpgradeRequest(pagePort)));
  ASSERT_TRUE(page.ReadUntil("WELCOME"));
  Broadcast();
  EXPECT_TRUE(page.ReadUntil("\"same\":true"));
}

// A port of this machine held by a listener of its own, and whether the next one is free too.
struct HeldPort {
  HeldPort() {
    listener = platform::OpenTcpSocket();
    platform::Ipv4Endpoint bound;
    if (!platform::BindSocket(listener, platform::Ipv4Endpoint{platform::kAnyAddress, 0}) ||
        !platform::ListenSocket(listener) || !platform::LocalEndpoint(listener, &bound))
      return;
    port = bound.port;
    const platform::SocketHandle probe = platform::OpenTcpSocket();
    nextFree = port < 65535 &&
               platform::BindSocket(probe, platform::Ipv4Endpoint{platform::kAnyAddress,
                                                                  static_cast<std::uint16_t>(port + 1)});
    platform::CloseSocket(probe);
  }
  ~HeldPort() { platform::CloseSocket(listener); }
  platform::SocketHandle listener = platform::kInvalidSocket;
  std::uint16_t port = 0;
  bool nextFree = false;
};

TEST(PageServerPorts, TheNextFreePortIsTakenAndWithoutAnyTheRestRuns) {
  peer::SocketLibrary sockets;
  ASSERT_TRUE(sockets.ok);
  HeldPort held;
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
