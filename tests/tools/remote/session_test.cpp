// Reaching an instance: the target chosen, the welcome checked, lines read and sent, and the
// failures a person must be told about, against the module's server and small fake peers.
#include "tools/remote/session.h"

#include <gtest/gtest.h>

#include <thread>

#include "remote/server_fixture.h"
#include "tools/remote/line_connection.h"

namespace remote_tool {
namespace {

// A TCP listener on 127.0.0.1 that sends `greeting` to the first peer and then keeps it open.
class FakePeer {
 public:
  // Port 0 lets the system pick a free port, and LocalEndpoint reads the choice back before the
  // thread starts, so target() is valid once the constructor returns. The socket is listening by
  // then too, so a peer can connect even before the thread reaches its accept.
  explicit FakePeer(std::string greeting) : greeting_(std::move(greeting)) {
    listener_ = platform::OpenTcpSocket();
    platform::BindSocket(listener_, platform::Ipv4Endpoint{platform::kLoopbackAddress, 0});
    platform::ListenSocket(listener_);
    platform::LocalEndpoint(listener_, &endpoint_);
    thread_ = std::thread([this] {
      // The wait has a limit so that the destructor's join ends even if nobody connects; client_
      // then stays invalid.
      if (platform::WaitReadable(listener_, peer::kWaitMs) != platform::WaitResult::Ready) return;
      client_ = platform::AcceptSocket(listener_);
      std::size_t sent = 0;
      while (client_ != platform::kInvalidSocket && sent < greeting_.size()) {
        // One call may take only part of the greeting, so the loop goes on from the bytes already
        // sent. This matters for the very long greeting of the endless-line test.
        const long n = platform::SendBytes(client_, greeting_.data() + sent, greeting_.size() - sent);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
    });
  }
  ~FakePeer() {
    // The thread uses listener_ and writes client_, so it must have ended before either is closed.
    // The client socket stays open until here, which keeps a lost connection from being the peer's
    // doing.
    thread_.join();
    platform::CloseSocket(client_);
    platform::CloseSocket(listener_);
  }
  Target target() const { return Target{endpoint_, "fake"}; }

 private:
  std::string greeting_;
  platform::SocketHandle listener_ = platform::kInvalidSocket;
  platform::SocketHandle client_ = platform::kInvalidSocket;
  platform::Ipv4Endpoint endpoint_;
  std::thread thread_;
};

using SessionAgainstServer = RemoteServerTest;

TEST_F(SessionAgainstServer, ReadsStateLinesAndDeliversACommandBeforeClosing) {
  // The carriage return at the end is there for ReadLine to strip.
  server.SetStateProvider([] { return std::string("{\"type\":\"STATE\",\"n\":1}\r"); });
  Target target{platform::Ipv4Endpoint{platform::kLoopbackAddress, server.Port()}, "test"};
  LineConnection connection;
  std::string error;
  ASSERT_TRUE(OpenSession(target, &connection, &error)) << error;
  // Accepting happens on the server's side; without this wait the broadcast could run before the
  // server has the client to send to.
  ASSERT_TRUE(WaitForClients(1));
  Broadcast();
  std::string line;
  ASSERT_EQ(connection.ReadLine(peer::kWaitMs, &line), ReadResult::Line);
  EXPECT_EQ(line, "{\"type\":\"STATE\",\"n\":1}");  // line end and carriage return removed
  // One broadcast gives one line. A quiet connection reports TimedOut, not Lost, and can still
  // send the command below.
  EXPECT_EQ(connection.ReadLine(20, &line), ReadResult::TimedOut);

  ASSERT_TRUE(connection.SendLine("{\"cmd\":\"LIVE_STOP\"}"));
  // Closing right after sending must not drop the command; PumpUntil then checks that the server
  // received it.
  connection.FinishAndClose(peer::kWaitMs);
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_TRUE(PumpUntil("{\"cmd\":\"LIVE_STOP\"}"));
  EXPECT_TRUE(WaitForClients(0));
}

TEST_F(SessionAgainstServer, NoticesWhenTheServerGoesAway) {
  Target target{platform::Ipv4Endpoint{platform::kLoopbackAddress, server.Port()}, "test"};
  LineConnection connection;
  std::string error;
  ASSERT_TRUE(OpenSession(target, &connection, &error)) << error;
  server.Stop();
  std::string line;
  // A closed peer must be told apart from a silent one, so TimedOut would be wrong here.
  EXPECT_EQ(connection.ReadLine(peer::kWaitMs, &line), ReadResult::Lost);
}

TEST_F(SessionAgainstServer, ResolvesThePortByDiscoveryOrTakesTheOneGiven) {
  TargetOptions options;
  options.hostGiven = true;
  options.host = platform::kLoopbackAddress;
  options.discoveryPort = server.BoundDiscoveryPort();
  Target target;
  std::string error;
  // With only a host given, the port and the instance id in the description have to come from the
  // discovery reply.
  ASSERT_TRUE(ResolveTarget(options, &target, &error)) << error;
  EXPECT_EQ(target.endpoint.address, platform::kLoopbackAddress);
  EXPECT_EQ(target.endpoint.port, server.Port());
  EXPECT_NE(target.description.find(server.InstanceId()), std::string::npos) << target.description;

  TargetOptions given;
  given.portGiven = true;
  given.port = 4711;
  // A given port is taken as it stands: nothing listens for this test on 4711, yet the target
  // resolves. The same target object is reused, so the old address, port and description must all
  // be overwritten.
  ASSERT_TRUE(ResolveTarget(given, &target, &error));
  EXPECT_EQ(target.endpoint.address, platform::kLoopbackAddress);  // no host: this machine
  EXPECT_EQ(target.endpoint.port, 4711);
  EXPECT_EQ(target.description, "127.0.0.1:4711");
}

TEST(Session, SaysWhenNoInstanceAnswers) {
  // Declared first and therefore destroyed last, after the sockets that are used while it lives.
  peer::SocketLibrary sockets;
  // A bound socket that never answers.
  peer::UdpPeer silent;
  ASSERT_NE(silent.port(), 0);
  TargetOptions options;
  options.hostGiven = true;
  options.host = platform::kLoopbackAddress;
  options.discoveryPort = silent.port();
  Target target;
  std::string error;
  EXPECT_FALSE(ResolveTarget(options, &target, &error));
  EXPECT_NE(error.find("no Gigbolt instance answered on 127.0.0.1"), std::string::npos) << error;
}

TEST(Session, SaysWhenTheConnectionIsRefused) {
  peer::SocketLibrary sockets;
  // A port that was just free: bound, read back and closed again, so nothing listens there.
  const platform::SocketHandle probe = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::BindSocket(probe, platform::Ipv4Endpoint{platform::kLoopbackAddress, 0}));
  platform::Ipv4Endpoint local;
  ASSERT_TRUE(platform::LocalEndpoint(probe, &local));
  // local keeps the port number after the close, both for the attempt and for the expected
  // message.
  platform::CloseSocket(probe);
  LineConnection connection;
  std::string error;
  EXPECT_FALSE(OpenSession(Target{local, "x"}, &connection, &error));
  EXPECT_NE(error.find("connection refused by 127.0.0.1:" + std::to_string(local.port)), std::string::npos)
      << error;
}

TEST(Session, RefusesPeersThatAreNoInstance) {
  peer::SocketLibrary sockets;
  // The first line a peer sends decides: text that is not JSON and an object of another type are
  // both no instance, while a welcome with protocol 3 gets a message of its own naming both
  // versions.
  const std::pair<const char*, const char*> cases[] = {
      {"HTTP/1.1 400 Bad Request\r\n\r\n", "is not a Gigbolt instance"},
      {"{\"type\":\"STATE\"}\n", "is not a Gigbolt instance"},
      {"{\"type\":\"WELCOME\",\"protocol\":3,\"port\":1}\n", "speaks protocol 3; this remote speaks 2"},
  };
  for (const auto& c : cases) {
    // A fresh peer for each row, as one accepts a single connection.
    FakePeer fake(c.first);
    LineConnection connection;
    std::string error;
    EXPECT_FALSE(OpenSession(fake.target(), &connection, &error)) << c.first;
    EXPECT_NE(error.find(c.second), std::string::npos) << error;
    // A refusal must also close the connection, though the TCP connect itself succeeded.
    EXPECT_FALSE(connection.IsOpen());
  }
}

TEST(LineConnection, TakesAnEndlessLineAsALostConnection) {
  peer::SocketLibrary sockets;
  // The welcome is valid, so the session opens; after it comes one byte more than a line may hold,
  // with no line end.
  FakePeer fake("{\"type\":\"WELCOME\",\"protocol\":2,\"port\":1}\n" +
                std::string(LineConnection::kMaxLineBytes + 1, 'x'));
  LineConnection connection;
  std::string error;
  ASSERT_TRUE(OpenSession(fake.target(), &connection, &error)) << error;
  std::string line;
  ReadResult result = ReadResult::TimedOut;
  // The bytes may arrive in pieces, so timeouts are retried up to 100 times. A Line or Lost result
  // ends the loop, and only Lost passes.
  for (int i = 0; i < 100 && result == ReadResult::TimedOut; ++i) result = connection.ReadLine(100, &line);
  EXPECT_EQ(result, ReadResult::Lost);
}

}  // namespace
}  // namespace remote_tool
