// Addresses as people type them: dotted IPv4 (or "localhost"), ports, and ADDRESS:PORT.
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
// ADDRESS:PORT; PORT may be 0 (the system chooses one).
bool ParseListen(const std::string& text, platform::Ipv4Endpoint* endpoint);
std::string FormatEndpoint(platform::Ipv4Endpoint endpoint);

}  // namespace remote_tool
