#include "remote/discovery.h"

#include <memory>
#include <string>

#include "platform/socket.h"
#include "remote/json_text.h"
#include "remote/server_fixture.h"

namespace {

const std::string kRequest = "KESTRYL_DISCOVER";

std::string ExpectedHost() {
  std::string host;
  return platform::GetHostName(&host) ? host : std::string("REAPER");
}

std::string ExpectedReply(std::uint16_t port, const std::string& instanceId,
                          const std::string& escapedProject) {
  return "{\"type\":\"KESTRYL_DISCOVERY\",\"protocol\":2,\"port\":" + std::to_string(port) +
         ",\"name\":\"KESTRYL\",\"host\":\"" + EscapeJson(ExpectedHost()) + "\",\"instanceId\":\"" +
         instanceId + "\",\"projectName\":\"" + escapedProject + "\"}";
}

TEST_F(RemoteServerTest, DiscoveryAnswersTheSenderWithTheWelcomePortAndTheCurrentProject) {
  // The welcome a phone gets names server.Port(); the reply must name the same.
  const std::unique_ptr<peer::TcpPeer> phone = Connect();

  peer::UdpPeer finder;
  ASSERT_NE(finder.port(), 0);
  ASSERT_TRUE(finder.SendTo(server.BoundDiscoveryPort(), kRequest));
  platform::Ipv4Endpoint from;
  const std::optional<std::string> first = finder.Receive(peer::kWaitMs, &from);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, ExpectedReply(server.Port(), server.InstanceId(), "Untitled Project"));
  EXPECT_EQ(from.port, server.BoundDiscoveryPort());

  server.SetProjectName("Tour \"2025\"\\Night");
  ASSERT_TRUE(finder.SendTo(server.BoundDiscoveryPort(), kRequest));
  EXPECT_EQ(finder.Receive(),
            ExpectedReply(server.Port(), server.InstanceId(), "Tour \\\"2025\\\"\\\\Night"));
}

TEST_F(RemoteServerTest, DiscoveryIgnoresEverythingButTheExactRequest) {
  peer::UdpPeer wrong;
  for (const std::string& datagram :
       {kRequest + "\n", std::string("kestryl_discover"), kRequest.substr(0, 15), std::string(" ") + kRequest,
        kRequest + std::string(300, 'x')}) {
    ASSERT_TRUE(wrong.SendTo(server.BoundDiscoveryPort(), datagram));
  }
  // Requests are answered in arrival order, so once the later right one is answered, any answer to
  // the wrong ones would already be on its way.
  peer::UdpPeer right;
  ASSERT_TRUE(right.SendTo(server.BoundDiscoveryPort(), kRequest));
  EXPECT_TRUE(right.Receive().has_value());
  EXPECT_FALSE(wrong.Receive(100).has_value());
}

TEST_F(RemoteServerTest, DiscoveryStopsAnsweringAfterStop) {
  const std::uint16_t discoveryPort = server.BoundDiscoveryPort();
  peer::UdpPeer finder;
  ASSERT_TRUE(finder.SendTo(discoveryPort, kRequest));
  ASSERT_TRUE(finder.Receive().has_value());
  server.Stop();
  finder.SendTo(discoveryPort, kRequest);
  EXPECT_FALSE(finder.Receive(200).has_value());
  // The port is free again: a socket without address reuse can take it.
  const platform::SocketHandle probe = platform::OpenUdpSocket();
  EXPECT_TRUE(platform::BindSocket(probe, platform::Ipv4Endpoint{platform::kAnyAddress, discoveryPort}));
  platform::CloseSocket(probe);
}

}  // namespace
