// Discovery as gigbolt-remote does it: the request the module recognises, its reply read back, and
// a real exchange with the module's server on 127.0.0.1.
#include "tools/remote/discovery_client.h"

#include <gtest/gtest.h>

#include <cstring>

#include "remote/discovery.h"
#include "remote/server_fixture.h"
#include "tools/remote/net_address.h"

namespace remote_tool {
namespace {

// The first octet sits in the highest byte: C0 is 192, A8 is 168, 01 is 1 and 14 is 20.
constexpr std::uint32_t kSender = 0xC0A80114;  // 192.168.1.20

TEST(DiscoveryClient, SendsTheRequestTheModuleAnswers) {
  const char* request = DiscoveryRequestText();
  // The length leaves out the terminating zero, so the module must recognise the text without it.
  EXPECT_TRUE(IsDiscoveryRequest(request, std::strlen(request)));
}

TEST(DiscoveryClient, ReadsTheModulesReply) {
  // A two-byte UTF-8 letter, quotes and a backslash: the builder must escape the last two and the
  // parser must undo that to give back the same bytes.
  const std::string name = "Caf\xC3\xA9 \"live\" \\ set";
  const auto instance =
      ParseDiscoveryReply(BuildDiscoveryReply(40123, "stage-laptop", "0123456789ABCDEF", name), kSender);
  ASSERT_TRUE(instance.has_value());
  // The address comes from the sender passed in; the reply itself is built without one.
  EXPECT_EQ(instance->address, kSender);
  EXPECT_EQ(instance->port, 40123);
  EXPECT_EQ(instance->protocol, 2);
  EXPECT_EQ(instance->host, "stage-laptop");
  EXPECT_EQ(instance->instanceId, "0123456789ABCDEF");
  EXPECT_EQ(instance->projectName, name);
  EXPECT_EQ(
      DescribeInstance(*instance),
      "\"Caf\xC3\xA9 \"live\" \\ set\" on stage-laptop at 192.168.1.20:40123 (instance 0123456789ABCDEF)");
}

TEST(DiscoveryClient, IgnoresDatagramsThatAreNoReply) {
  // Each row breaks one condition: the text must be a complete JSON object of the right type, and
  // the port an integer from 1 to 65535. So 0, 65536, 40123.5 and the quoted "40123" all fail. The
  // last row has a good port, but the byte FF cannot occur in UTF-8.
  const char* cases[] = {
      "",
      "KESTRYL_DISCOVER",
      "{\"type\":\"KESTRYL_DISCOVERY\",\"port\":40123",
      "[\"KESTRYL_DISCOVERY\",40123]",
      "{\"type\":\"STATE\",\"port\":40123}",
      "{\"type\":\"KESTRYL_DISCOVERY\"}",
      "{\"type\":\"KESTRYL_DISCOVERY\",\"port\":0}",
      "{\"type\":\"KESTRYL_DISCOVERY\",\"port\":65536}",
      "{\"type\":\"KESTRYL_DISCOVERY\",\"port\":\"40123\"}",
      "{\"type\":\"KESTRYL_DISCOVERY\",\"port\":40123.5}",
      "{\"type\":\"KESTRYL_DISCOVERY\",\"port\":40123,\"projectName\":\"\xFF\"}",
  };
  for (const char* datagram : cases)
    EXPECT_FALSE(ParseDiscoveryReply(datagram, kSender).has_value()) << datagram;
}

TEST(DiscoveryClient, ToleratesMissingOrMistypedTexts) {
  // Type and port are enough for an instance. The host of the wrong type and the absent project
  // name both read as empty, and the absent protocol as 0.
  const auto instance =
      ParseDiscoveryReply("{\"type\":\"KESTRYL_DISCOVERY\",\"port\":9,\"host\":7}", kSender);
  ASSERT_TRUE(instance.has_value());
  EXPECT_EQ(instance->host, "");
  EXPECT_EQ(instance->projectName, "");
  EXPECT_EQ(instance->protocol, 0);
}

TEST(DiscoveryClient, ShowsControlCharactersOfNamesAsQuestionMarks) {
  InstanceInfo instance;
  instance.address = platform::kLoopbackAddress;
  instance.port = 5;
  // Only the escape byte is replaced; the printable "[2J" after it stays, harmless without its
  // lead byte. As instanceId is left empty, the expected text has no "(instance ...)" part.
  instance.projectName = "a\x1b[2Jb";
  instance.host = "h\n";
  EXPECT_EQ(DescribeInstance(instance), "\"a?[2Jb\" on h? at 127.0.0.1:5");
}

using DiscoverAgainstServer = RemoteServerTest;

TEST_F(DiscoverAgainstServer, FindsTheServerOnLoopbackOnce) {
  server.SetProjectName("Tonight");
  // The fixture's own discovery port is used, so the answer comes from this server and not from
  // another one on the machine.
  const DiscoveryOutcome found = Discover(platform::kLoopbackAddress, server.BoundDiscoveryPort(), 1000);
  EXPECT_TRUE(found.sent);
  // Asked three times, listed once.
  ASSERT_EQ(found.instances.size(), 1u);
  const InstanceInfo& instance = found.instances.front();
  EXPECT_EQ(instance.address, platform::kLoopbackAddress);
  EXPECT_EQ(instance.port, server.Port());
  EXPECT_EQ(instance.instanceId, server.InstanceId());
  EXPECT_EQ(instance.projectName, "Tonight");
}

TEST_F(DiscoverAgainstServer, FindsNothingWhereNobodyAnswers) {
  // A bound socket that never answers: the port is taken, so no stray responder can be there.
  peer::UdpPeer silent;
  // Port 0 would mean that the peer has no bound port, and the search below would prove nothing.
  ASSERT_NE(silent.port(), 0);
  const DiscoveryOutcome found = Discover(platform::kLoopbackAddress, silent.port(), 400);
  // sent tells silence apart from a request that never went out; both leave the list empty.
  EXPECT_TRUE(found.sent);
  EXPECT_TRUE(found.instances.empty());
}

}  // namespace
}  // namespace remote_tool
