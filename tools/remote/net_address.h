// Addresses as people type them: dotted IPv4 (or "localhost") and ports; ADDRESS:PORT as printed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/socket.h"

namespace remote_tool {

// 255.255.255.255: every machine on the local network.
constexpr std::uint32_t kBroadcastAddress = 0xFFFFFFFFu;

// Four decimal numbers 0..255 separated by dots, or "localhost" (127.0.0.1).
bool ParseIpv4(const std::string& text, std::uint32_t* address);
std::string FormatIpv4(std::uint32_t address);
// 1..65535, decimal.
bool ParsePort(const std::string& text, std::uint16_t* port);
std::string FormatEndpoint(platform::Ipv4Endpoint endpoint);

}  // namespace remote_tool
