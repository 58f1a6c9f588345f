// The server's one wait: for the listener and every connected phone together, on 127.0.0.1.
#include <gtest/gtest.h>

#include <vector>

#include "platform/socket.h"
#include "remote/socket_peer.h"

namespace {

using platform::SocketHandle;
using platform::WaitResult;

// Opens a real listener on loopback for each test and keeps the accepted handles in served, which
// TearDown closes.
class SocketWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sockets.ok);
    listener = platform::OpenTcpSocket();
    ASSERT_NE(listener, platform::kInvalidSocket);
    // Port 0 lets the system pick a free port, so LocalEndpoint must read the real one back before
    // a peer can connect.
    platform::Ipv4Endpoint bound{platform::kLoopbackAddress, 0};
    ASSERT_TRUE(platform::BindSocket(listener, bound));
    ASSERT_TRUE(platform::ListenSocket(listener));
    ASSERT_TRUE(platform::LocalEndpoint(listener, &bound));
    port = bound.port;
    platform::SetNonBlocking(listener, true);
  }
  void TearDown() override {
    for (const SocketHandle s : served) platform::CloseSocket(s);
    platform::CloseSocket(listener);
  }

  // The server's side of the next connection.
  SocketHandle Accept() {
    // The bounded wait turns a connection that does not arrive into an invalid handle instead of a
    // hang.
    if (platform::WaitReadable(listener, peer::kWaitMs) != WaitResult::Ready) return platform::kInvalidSocket;
    const SocketHandle s = platform::AcceptSocket(listener);
    if (s != platform::kInvalidSocket) served.push_back(s);
    return s;
  }

  peer::SocketLibrary sockets;
  SocketHandle listener = platform::kInvalidSocket;
  std::uint16_t port = 0;
  std::vector<SocketHandle> served;
};

TEST_F(SocketWaitTest, APhonesLineEndsTheWaitWithoutWaitingForTheTimeOut) {
  peer::TcpPeer quiet(port);
  peer::TcpPeer talking(port);
  const SocketHandle first = Accept();
  const SocketHandle second = Accept();
  ASSERT_NE(second, platform::kInvalidSocket);
  // Nothing has been sent yet, so this short wait must run out; otherwise the Ready below would
  // prove nothing.
  EXPECT_EQ(platform::WaitReadableAny(listener, {first, second}, 50), WaitResult::TimedOut);

  ASSERT_TRUE(talking.Send("{\"cmd\":\"PING\"}\n"));
  // Ten seconds is far beyond any delivery on loopback: only a wait that ignores the phones runs out.
  EXPECT_EQ(platform::WaitReadableAny(listener, {first, second}, 10000), WaitResult::Ready);
}

TEST_F(SocketWaitTest, ANewConnectionOrAPhoneThatLeftEndsTheWait) {
  {
    peer::TcpPeer leaving(port);
    ASSERT_NE(Accept(), platform::kInvalidSocket);
  }
  // The peer's destructor ended the connection at the brace above. An ended stream counts as
  // readable, which is how the server gets to notice the departure.
  EXPECT_EQ(platform::WaitReadableAny(listener, served, 10000), WaitResult::Ready);

  peer::TcpPeer arriving(port);
  // With no phones in the list, only the listener's pending connection can end this wait.
  EXPECT_EQ(platform::WaitReadableAny(listener, {}, 10000), WaitResult::Ready);
}

TEST_F(SocketWaitTest, APhoneClosedMeanwhileDoesNotFailTheWait) {
  peer::TcpPeer phone(port);
  const SocketHandle gone = Accept();
  ASSERT_NE(gone, platform::kInvalidSocket);
  // The handle is closed by hand below, so it is taken off the list to keep TearDown from closing
  // it a second time.
  served.clear();
  platform::CloseSocket(gone);
  // Ready and TimedOut are both accepted for the stale handle; what matters is that one closed
  // phone does not break the wait for the others.
  EXPECT_NE(platform::WaitReadableAny(listener, {gone}, 50), WaitResult::Failed);
}

}  // namespace
