/*
 * Sends the discovery request over UDP and gathers replies until the wait is over. Discover does
 * both in one loop on one socket: it repeats the request when due and otherwise waits for
 * datagrams. ParseDiscoveryReply turns each datagram into an instance or rejects it, and
 * SameInstance keeps repeated answers out of the list. Received names are stored unchanged and
 * made printable only in DescribeInstance.
 */
#include "tools/remote/discovery_client.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "remote/protocol.h"
#include "tools/remote/display_text.h"
#include "tools/remote/json_fields.h"
#include "tools/remote/net_address.h"

namespace remote_tool {

namespace {

constexpr int kRequestRepeats = 3;
constexpr int kRepeatIntervalMs = 250;
constexpr std::size_t kDatagramBytes = 2048;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SameInstance(const InstanceInfo& a, const InstanceInfo& b) {
  // As soon as one side has an ID, only the IDs count, so an instance answering from two addresses
  // is listed once. Address and port decide only when both IDs are empty.
  if (!a.instanceId.empty() || !b.instanceId.empty()) return a.instanceId == b.instanceId;
  return a.address == b.address && a.port == b.port;
}

}  // namespace

const char* DiscoveryRequestText() { return kDiscoveryRequest; }

std::optional<InstanceInfo> ParseDiscoveryReply(const std::string& datagram, std::uint32_t senderAddress) {
  const nlohmann::json reply = nlohmann::json::parse(datagram, nullptr, false);
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so is rejected here.
  if (!reply.is_object() || StringField(reply, kTypeKey) != kDiscoveryReplyType) return std::nullopt;
  const std::int64_t port = IntField(reply, kPortKey, 0);
  if (port < 1 || port > 65535) return std::nullopt;
  InstanceInfo instance;
  instance.address = senderAddress;
  instance.port = static_cast<std::uint16_t>(port);
  instance.protocol = static_cast<int>(IntField(reply, kProtocolKey, 0));
  instance.host = StringField(reply, kHostKey);
  instance.instanceId = StringField(reply, kInstanceIdKey);
  instance.projectName = StringField(reply, kProjectNameKey);
  return instance;
}

DiscoveryOutcome Discover(std::uint32_t address, std::uint16_t discoveryPort, int waitMs) {
  DiscoveryOutcome outcome;
  const platform::SocketHandle socket = platform::OpenUdpSocket();
  if (socket == platform::kInvalidSocket) return outcome;
  platform::SetBroadcast(socket);
  // Port 0 lets the system pick a free port; replies are read from this same socket.
  if (!platform::BindSocket(socket, platform::Ipv4Endpoint{platform::kAnyAddress, 0})) {
    platform::CloseSocket(socket);
    return outcome;
  }
  const platform::Ipv4Endpoint target{address, discoveryPort};
  const std::int64_t start = NowMs();
  const std::int64_t deadline = start + waitMs;
  int sentCount = 0;
  for (;;) {
    const std::int64_t now = NowMs();
    // Requests fall due 0, 250 and 500 ms after the start. This comes before the deadline check,
    // so even a wait of 0 sends one request. A failed send uses up its turn as well.
    if (sentCount < kRequestRepeats && now >= start + sentCount * kRepeatIntervalMs) {
      if (platform::SendDatagram(socket, kDiscoveryRequest, sizeof kDiscoveryRequest - 1, target) >= 0)
        outcome.sent = true;
      ++sentCount;
      continue;
    }
    if (now >= deadline) break;
    std::int64_t until = deadline;
    // The wait ends at the next due request if that is earlier than the deadline; otherwise a
    // quiet network would hold back the repeats.
    if (sentCount < kRequestRepeats) until = std::min(until, start + sentCount * kRepeatIntervalMs);
    if (platform::WaitReadable(socket, static_cast<int>(std::max<std::int64_t>(1, until - now))) !=
        platform::WaitResult::Ready)
      continue;
    char buffer[kDatagramBytes];
    platform::Ipv4Endpoint from;
    const long received = platform::ReceiveDatagram(socket, buffer, sizeof buffer, &from);
    if (received <= 0) continue;
    const auto instance =
        ParseDiscoveryReply(std::string(buffer, static_cast<std::size_t>(received)), from.address);
    if (!instance) continue;
    bool known = false;
    for (const InstanceInfo& seen : outcome.instances) known = known || SameInstance(seen, *instance);
    if (!known) outcome.instances.push_back(*instance);
  }
  platform::CloseSocket(socket);
  return outcome;
}

std::string DescribeInstance(const InstanceInfo& instance) {
  std::string text = "\"" + DisplayText(instance.projectName) + "\" on " + DisplayText(instance.host) +
                     " at " + FormatIpv4(instance.address) + ":" + std::to_string(instance.port);
  if (!instance.instanceId.empty()) text += " (instance " + DisplayText(instance.instanceId) + ")";
  return text;
}

}  // namespace remote_tool
