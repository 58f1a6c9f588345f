// A started server on a system-chosen discovery port, a manual clock for its build limit, and the
// command lines it has handed over.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "remote/server.h"
#include "remote/socket_peer.h"

// A line the server performs, a JSON object, that carries `text`.
inline std::string Line(const std::string& text) { return "{\"t\":\"" + text + "\"}"; }

class RemoteServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sockets.ok);
    platform::UseManualClock(&clock);
    server.SetDiscoveryPort(0);
    server.SetPagePorts({0, 0});
    server.SetCommandHandler([this](const std::string& line) { handled.push_back(line); });
    ASSERT_TRUE(server.Start());
    ASSERT_NE(server.Port(), 0);
    ASSERT_NE(server.BoundDiscoveryPort(), 0);
  }

  void TearDown() override {
    server.Stop();
    platform::UseManualClock(nullptr);
  }

  std::string Welcome() const {
    return "{\"type\":\"WELCOME\",\"protocol\":2,\"port\":" + std::to_string(server.Port()) + "}";
  }

  // Connects a phone, checks its welcome line and waits until the server lists it.
  std::unique_ptr<peer::TcpPeer> Connect(int receiveBufferBytes = 0,
                                         std::uint32_t from = platform::kLoopbackAddress) {
    const unsigned before = server.ClientCount();
    auto phone = std::make_unique<peer::TcpPeer>(server.Port(), receiveBufferBytes, from);
    EXPECT_TRUE(phone->connected());
    EXPECT_EQ(phone->ReadLine(), Welcome());
    EXPECT_TRUE(WaitForClients(before + 1));
    return phone;
  }

  bool WaitForClients(unsigned count) {
    return peer::WaitFor([&] { return server.ClientCount() == count; });
  }

  // Runs timer ticks' worth of PumpCommands until `line` has been handled.
  bool PumpUntil(const std::string& line) {
    return peer::WaitFor([&] {
      server.PumpCommands();
      return !handled.empty() && handled.back() == line;
    });
  }

  // Moves past the build limit, then broadcasts.
  void Broadcast() {
    clock.AdvanceMs(50);
    server.BroadcastState();
  }

  peer::SocketLibrary sockets;
  platform::ManualClock clock;
  RemoteServer server;
  std::vector<std::string> handled;
};
