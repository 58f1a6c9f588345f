/*
 * Converts IPv4 addresses and ports between text and numbers in host order, the first part of an
 * address in the highest byte. Both parsers rest on ParseDecimal for digits and range, and they
 * write their result only on success, so a caller's default survives bad input.
 */
#include "tools/remote/net_address.h"

#include <charconv>

namespace remote_tool {

namespace {

// A decimal number without sign or leading junk, the whole text.
bool ParseDecimal(const std::string& text, unsigned long max, unsigned long* value) {
  // Five digits suffice for 65535, and the limit keeps the value at 99999 or less, which fits an
  // unsigned long. Leading zeros are accepted and stay decimal: "010" is 10.
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  return result.ec == std::errc() && *value <= max;
}

}  // namespace

bool ParseIpv4(const std::string& text, std::uint32_t* address) {
  if (text == "localhost") {
    *address = platform::kLoopbackAddress;
    return true;
  }
  std::uint32_t result = 0;
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = text.find('.', start);
    const bool last = part == 3;
    // The first three parts must be followed by a dot and the fourth must not, which rejects both
    // "1.2.3" and "1.2.3.4.5".
    if (last != (dot == std::string::npos)) return false;
    const std::string piece = text.substr(start, last ? std::string::npos : dot - start);
    unsigned long value = 0;
    if (piece.size() > 3 || !ParseDecimal(piece, 255, &value)) return false;
    result = (result << 8) | static_cast<std::uint32_t>(value);
    start = dot + 1;
  }
  *address = result;
  return true;
}

std::string FormatIpv4(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool ParsePort(const std::string& text, std::uint16_t* port) {
  unsigned long value = 0;
  if (!ParseDecimal(text, 65535, &value) || value == 0) return false;
  *port = static_cast<std::uint16_t>(value);
  return true;
}

std::string FormatEndpoint(platform::Ipv4Endpoint endpoint) {
  return FormatIpv4(endpoint.address) + ":" + std::to_string(endpoint.port);
}

}  // namespace remote_tool
