#include "remote/discovery.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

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
  clock.AdvanceMs(250);  // one reply per address and quarter second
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

// The replies `finder` gets: waits for the first, then a little longer for any more.
std::size_t RepliesTo(peer::UdpPeer& finder) {
  std::size_t replies = 0;
  int wait = peer::kWaitMs;
  while (finder.Receive(wait).has_value()) {
    ++replies;
    wait = 150;
  }
  return replies;
}

// A datagram's source address can be forged, so an answer to every request would make the module
// a reflector; the shares of many addresses are shown on the limit itself below, since a test
// process under Wine sends from one address only.
TEST_F(RemoteServerTest, DiscoveryAnswersAFloodFromOneAddressOnlyWithinItsShare) {
  peer::UdpPeer finder;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(finder.SendTo(server.BoundDiscoveryPort(), kRequest));
  EXPECT_EQ(RepliesTo(finder), DiscoveryReplyLimit::kRepliesPerAddress);
  // Within the same second: nothing more.
  clock.AdvanceMs(250);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(finder.SendTo(server.BoundDiscoveryPort(), kRequest));
  EXPECT_EQ(RepliesTo(finder), 0u);
  // The next second has its share again.
  clock.AdvanceMs(750);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(finder.SendTo(server.BoundDiscoveryPort(), kRequest));
  EXPECT_EQ(RepliesTo(finder), DiscoveryReplyLimit::kRepliesPerAddress);
}

constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kT0 = 5000 * kMs;

TEST(DiscoveryReplyLimit, AnAddressHasTwoRepliesInAnySecond) {
  struct Ask {
    std::int64_t atMs;
    bool answered;
  };
  // Counted over 900 ms: a phone asking twice a second is answered even when a request comes early.
  const Ask asks[] = {
      {0, true},    {100, true},   {200, false}, {899, false},  // the window's two are used
      {900, true},                                              // the reply at 0 is out of it
      {950, false},                                             // the one at 100 is not yet
      {1000, true}, {1500, false}, {1900, true}, {2000, true}, {2500, false},
      {2810, true}, {3290, true},  {3800, true}, {4290, true},  // twice a second, a little uneven
  };
  DiscoveryReplyLimit limit;
  for (const Ask& ask : asks) {
    SCOPED_TRACE(ask.atMs);
    EXPECT_EQ(limit.Allow(7, kT0 + ask.atMs * kMs), ask.answered);
    // Another address is not touched by this one's requests.
    EXPECT_TRUE(limit.Allow(static_cast<std::uint32_t>(1000 + ask.atMs), kT0 + ask.atMs * kMs));
  }
}

TEST(DiscoveryReplyLimit, FortyFloodingAddressesLeaveAPhoneItsAnswers) {
  DiscoveryReplyLimit limit;
  const std::uint32_t phone = 0x0A000002;
  int phoneAnswered = 0;
  int phoneAsked = 0;
  std::map<std::uint32_t, std::vector<std::int64_t>> floodAnswered;
  for (std::int64_t ms = 0; ms < 5000; ms += 10) {
    for (std::uint32_t address = 100; address < 140; ++address)
      if (limit.Allow(address, kT0 + ms * kMs)) floodAnswered[address].push_back(ms);
    if (ms % 500 == 0) {
      ++phoneAsked;
      if (limit.Allow(phone, kT0 + ms * kMs)) ++phoneAnswered;
    }
  }
  EXPECT_EQ(phoneAnswered, phoneAsked);
  EXPECT_EQ(floodAnswered.size(), 40u);
  for (const auto& flooder : floodAnswered) {
    const std::vector<std::int64_t>& at = flooder.second;
    for (std::size_t i = 2; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 2], 900) << flooder.first;
  }
}

TEST(DiscoveryReplyLimit, AllAddressesTogetherHaveABoundAndItRecovers) {
  DiscoveryReplyLimit limit;
  std::size_t answered = 0;
  for (std::uint32_t address = 1; address <= 1000; ++address) answered += limit.Allow(address, kT0) ? 1 : 0;
  EXPECT_EQ(answered, DiscoveryReplyLimit::kMaxRepliesPerSecond);
  EXPECT_FALSE(limit.Allow(0x0A000002, kT0 + 999 * kMs));
  // A second later the replies are counted again, the forgotten addresses' and the others'.
  EXPECT_TRUE(limit.Allow(0x0A000002, kT0 + 1000 * kMs));
  EXPECT_TRUE(limit.Allow(5, kT0 + 1000 * kMs));
  EXPECT_TRUE(limit.Allow(500, kT0 + 1000 * kMs));
}

TEST_F(RemoteServerTest, NoOtherSocketCanBindTheDiscoveryPortOrTheListenerWhileRunning) {
  for (const bool reuse : {false, true}) {
    SCOPED_TRACE(reuse ? "asking for address reuse" : "plainly");
    const platform::SocketHandle udp = platform::OpenUdpSocket();
    const platform::SocketHandle tcp = platform::OpenTcpSocket();
    if (reuse) {
      platform::SetReuseAddress(udp);
      platform::SetReuseAddress(tcp);
    }
    EXPECT_FALSE(platform::BindSocket(udp, {platform::kAnyAddress, server.BoundDiscoveryPort()}));
    EXPECT_FALSE(platform::BindSocket(udp, {platform::kLoopbackAddress, server.BoundDiscoveryPort()}));
    EXPECT_FALSE(platform::BindSocket(tcp, {platform::kAnyAddress, server.Port()}));
    platform::CloseSocket(udp);
    platform::CloseSocket(tcp);
  }
  // The server still answers.
  peer::UdpPeer finder;
  ASSERT_TRUE(finder.SendTo(server.BoundDiscoveryPort(), kRequest));
  EXPECT_TRUE(finder.Receive().has_value());
}

TEST(DiscoveryReply, TheProjectNameIsCutAt200BytesOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::string project;
    std::size_t expectedBytes;
  };
  const std::string e = "\xC3\xA9";             // two bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes
  const Case cases[] = {
      {"short names stay whole", "Gig", 3},
      {"exactly 200 bytes stays whole", std::string(200, 'a'), 200},
      {"ASCII is cut at 200", std::string(5000, 'a'), 200},
      {"a two-byte letter across the limit goes whole", std::string(199, 'a') + e + "zz", 199},
      {"a four-byte sign across the limit goes whole", std::string(198, 'a') + clef, 198},
      {"a sign ending at the limit stays", std::string(196, 'a') + clef + "z", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cut = CutAtCharacter(c.project, kMaxReplyProjectNameBytes);
    EXPECT_EQ(cut, c.project.substr(0, c.expectedBytes));
    const std::string reply = BuildDiscoveryReply(48194, "host", "ID", c.project);
    EXPECT_NE(reply.find("\"projectName\":\"" + cut + "\"}"), std::string::npos);
  }
}

}  // namespace
