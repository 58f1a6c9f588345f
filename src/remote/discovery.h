// The discovery datagrams: the fixed request and the reply that names an instance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Exactly the 16 bytes KESTRYL_DISCOVER, nothing before or after.
bool IsDiscoveryRequest(const char* data, std::size_t size);

// The reply: one JSON object, no line feed.
std::string BuildDiscoveryReply(std::uint16_t port, const std::string& hostName,
                                const std::string& instanceId, const std::string& projectName);
