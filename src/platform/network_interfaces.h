// The machine's own addresses, for the addresses people are told to open on a phone.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// IPv4 addresses (host byte order) of the interfaces that are up, loopback excluded, in the
// system's order.
std::vector<std::uint32_t> LocalIpv4Addresses();

}  // namespace platform
