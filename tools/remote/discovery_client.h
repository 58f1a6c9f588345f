// Finding running instances: the discovery request sent to one machine or the whole local network,
// and the replies read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace remote_tool {

struct InstanceInfo {
  std::uint32_t address = 0;  // where the reply came from: the instance's machine
  std::uint16_t port = 0;     // its TCP port
  int protocol = 0;
  std::string host;
  std::string instanceId;
  std::string projectName;
};

// The request datagram's bytes (without a terminator).
const char* DiscoveryRequestText();

// The reply of an instance, or nothing when the datagram is not one (not JSON, another type, no
// usable port).
std::optional<InstanceInfo> ParseDiscoveryReply(const std::string& datagram, std::uint32_t senderAddress);

struct DiscoveryOutcome {
  bool sent = false;  // false when no request could be sent at all (no network)
  std::vector<InstanceInfo> instances;
};

// Sends the request to `address` (kBroadcastAddress for the local network) on `discoveryPort` a few
// times and collects the replies for `waitMs`; an instance answering several times is listed once.
DiscoveryOutcome Discover(std::uint32_t address, std::uint16_t discoveryPort, int waitMs);

// "PROJECT on HOST at ADDRESS:PORT (instance ID)", for lists and messages.
std::string DescribeInstance(const InstanceInfo& instance);

}  // namespace remote_tool
