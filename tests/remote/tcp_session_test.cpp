// A TCP phone that says nothing new gets the very bytes phones have always got: the welcome, then
// full state lines, here for the demo project through a start of the show from the phone and a
// second of playing, compared with a session recorded from the module. Phones of the protocol's own
// app and scripts parse these lines; a changed byte would be a changed protocol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "remote/server.h"
#include "remote/socket_peer.h"
#include "show/live_engine.h"
#include "standin/rpp_project.h"
#include "support/app_access.h"
#include "support/host_fixture.h"

namespace {

const char kRecording[] = "/tests/fixtures/demo_tcp_session.txt";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class TcpSessionTest : public HostFixture {
 protected:
  void TearDown() override {
    if (Loaded()) StopEngine(TheShow());
  }

  // Every line the phone has been sent so far, each with its line end.
  std::string Drain(peer::TcpPeer& phone) {
    std::string lines;
    for (std::optional<std::string> line = phone.ReadLine(100); line; line = phone.ReadLine(100))
      lines += *line + "\n";
    return lines;
  }

  peer::SocketLibrary sockets;
};

TEST_F(TcpSessionTest, APhoneThatSaysNothingNewGetsTheRecordedBytes) {
  ASSERT_TRUE(sockets.ok);
  std::string error;
  ASSERT_TRUE(
      standin::LoadRppFile(std::string(GIGBOLT_SOURCE_DIR) + "/examples/demo.rpp", host.Project(), error))
      << error;
  host.Project().path = "/shows/demo.rpp";
  ASSERT_TRUE(LoadModule());
  Tick();

  peer::TcpPeer phone(TheRemoteServer()->Port());
  ASSERT_TRUE(phone.connected());
  ASSERT_TRUE(peer::WaitFor([] { return TheRemoteServer()->ClientCount() == 1; }));
  RunMs(60, 30);
  std::string session = Drain(phone);

  ASSERT_TRUE(phone.Send("{\"cmd\":\"MODE_LIVE\"}\n{\"cmd\":\"LIVE_START_SHOW\"}\n"));
  ASSERT_TRUE(peer::WaitFor([&] {
    Tick();
    return TheShow().live.playing;
  }));
  session += Drain(phone);
  RunMs(1000, 100);
  session += Drain(phone);

  std::string recorded;
  {
    std::ifstream file(std::string(GIGBOLT_SOURCE_DIR) + kRecording, std::ios::binary);
    recorded.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  ReplaceAll(session, TheRemoteServer()->InstanceId(), "INSTANCE_ID");
  ReplaceAll(session, "\"port\":" + std::to_string(TheRemoteServer()->Port()), "\"port\":PORT");
  if (std::getenv("GIGBOLT_RECORD_SESSION") != nullptr) {
    std::ofstream(std::string(GIGBOLT_SOURCE_DIR) + kRecording, std::ios::binary) << session;
  }
  ASSERT_FALSE(recorded.empty()) << "recording missing";
  EXPECT_EQ(session, recorded);
}

}  // namespace
