// Answers discovery requests on the discovery thread, so phones can learn the listener's port, and
// keeps the machine's addresses fresh there, away from the user-interface thread.
#include "remote/discovery.h"

#include <cstring>
#include <iterator>

#include "platform/clock.h"
#include "remote/json_text.h"
#include "remote/protocol.h"
#include "remote/server.h"

namespace {
constexpr std::size_t kRequestSize = sizeof kDiscoveryRequest - 1;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string CutAtCharacter(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && IsContinuationByte(text[end])) --end;
  return text.substr(0, end);
}

bool DiscoveryReplyLimit::Allow(std::uint32_t address, std::int64_t nowNs) {
  while (!recentReplies.empty() && nowNs - recentReplies.front() >= kWindowNs) recentReplies.pop_front();
  // Every address answered within the second has had a reply counted there, so once there are more
  // entries than that the older ones are forgotten: the table never outgrows the replies of a second.
  if (answered.size() > kMaxRepliesPerSecond) {
    for (auto entry = answered.begin(); entry != answered.end();) {
      entry = nowNs - entry->second.front() >= kWindowNs ? answered.erase(entry) : std::next(entry);
    }
  }
  if (recentReplies.size() >= kMaxRepliesPerSecond) return false;
  const auto entry = answered.find(address);
  // The oldest reply kept decides: within the window, the address has had its share.
  if (entry != answered.end() && nowNs - entry->second.back() < kAddressWindowNs) return false;
  Replies replies;
  if (entry == answered.end()) {
    replies.fill(nowNs - kAddressWindowNs);  // as long ago as no longer counts
  } else {
    replies = entry->second;
  }
  for (std::size_t i = replies.size() - 1; i > 0; --i) replies[i] = replies[i - 1];
  replies.front() = nowNs;
  answered[address] = replies;
  recentReplies.push_back(nowNs);
  return true;
}

bool IsDiscoveryRequest(const char* data, std::size_t size) {
  return size == kRequestSize && std::memcmp(data, kDiscoveryRequest, kRequestSize) == 0;
}

std::string BuildDiscoveryReply(std::uint16_t port, const std::string& hostName,
                                const std::string& instanceId, const std::string& projectName) {
  std::string reply = "{";
  const auto member = [&reply](const char* key, const std::string& jsonValue) {
    if (reply.size() > 1) reply += ',';
    reply += JsonQuote(key);
    reply += ':';
    reply += jsonValue;
  };
  member(kTypeKey, JsonQuote(kDiscoveryReplyType));
  member(kProtocolKey, std::to_string(ProtocolVersion));
  member(kPortKey, std::to_string(port));
  member(kNameKey, JsonQuote(kDiscoveryName));
  member(kHostKey, JsonQuote(hostName));
  member(kInstanceIdKey, JsonQuote(instanceId));
  member(kProjectNameKey, JsonQuote(CutAtCharacter(projectName, kMaxReplyProjectNameBytes)));
  reply += '}';
  return reply;
}

void RemoteServer::DiscoveryLoop() {
  char buffer[256];
  DiscoveryReplyLimit limit;
  std::int64_t addressesReadNs = platform::MonotonicNs();  // Start has just read them
  while (running) {
    // This thread wakes at least every receive time-out, so the addresses stay as fresh as asked.
    if (platform::MonotonicNs() - addressesReadNs >= kAddressRefreshNs) {
      ReadLocalAddresses();
      addressesReadNs = platform::MonotonicNs();
    }
    platform::Ipv4Endpoint sender;
    // One byte short of the buffer: a request is 16 bytes, anything near the size is not one.
    const long received = platform::ReceiveDatagram(discoverySocket, buffer, sizeof buffer - 1, &sender);
    if (received <= 0) continue;  // time-out, error or empty datagram; the loop test sees Stop
    if (!IsDiscoveryRequest(buffer, static_cast<std::size_t>(received))) continue;
    if (!limit.Allow(sender.address, platform::MonotonicNs())) continue;
    std::string host;
    std::string id;
    std::string project;
    {
      std::lock_guard<std::mutex> lock(infoLock);
      host = hostName;
      id = instanceId;
      project = projectName;
    }
    const std::string reply = BuildDiscoveryReply(port, host, id, project);
    platform::SendDatagram(discoverySocket, reply.data(), reply.size(), sender);
  }
}
