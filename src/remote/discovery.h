// The discovery datagrams: the fixed request and the reply that names an instance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

// Exactly the bytes of kDiscoveryRequest, nothing before or after.
bool IsDiscoveryRequest(const char* data, std::size_t size);

// A reply names at most this many bytes of the project name, so a 16-byte request can never draw a
// datagram much larger than itself.
constexpr std::size_t kMaxReplyProjectNameBytes = 200;

// `text` cut to at most `limit` bytes, never inside a UTF-8 sequence.
std::string CutAtCharacter(const std::string& text, std::size_t limit);

// Which requests are answered. A datagram's source address is whatever its sender wrote, so an
// answer to every request would let anyone on the network aim our replies at a third machine; a
// phone asks a few times and needs one answer. Each address has its own share of the replies, so
// no address (nor forty of them) can use up the answers another is owed: an address that asks at
// most kRepliesPerAddress times in any second is always answered, one that asks more often gets
// that many answers a second, and all addresses together at most kMaxRepliesPerSecond.
class DiscoveryReplyLimit {
 public:
  static constexpr std::size_t kRepliesPerAddress = 2;
  // An address's replies are counted over a little less than a second, so a phone that asks twice a
  // second is answered every time even when its requests arrive unevenly.
  static constexpr std::int64_t kAddressWindowNs = 900000000;
  static constexpr std::int64_t kWindowNs = 1000000000;
  static constexpr std::size_t kMaxRepliesPerSecond = 128;

  // True when a request from `address` arriving at `nowNs` is to be answered; counts the reply.
  bool Allow(std::uint32_t address, std::int64_t nowNs);

 private:
  // The times of the latest replies to an address, newest first.
  using Replies = std::array<std::int64_t, kRepliesPerAddress>;

  std::deque<std::int64_t> recentReplies;     // within the last second, oldest first
  std::map<std::uint32_t, Replies> answered;  // addresses answered within the last second, at least
};

// The reply: one JSON object, no line feed; the project name cut at kMaxReplyProjectNameBytes.
std::string BuildDiscoveryReply(std::uint16_t port, const std::string& hostName,
                                const std::string& instanceId, const std::string& projectName);
