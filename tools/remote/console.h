// The few things the tool asks of the system's console and network interfaces.
#pragma once

#include <cstdint>
#include <vector>

namespace remote_tool {

// Prepares standard output for UTF-8 text; true when it is a terminal that redraws in place with
// ANSI sequences (false for a pipe or a file, which get one line per change).
bool PrepareConsole();

// The machine's IPv4 addresses on interfaces that are up, loopback excluded, for the addresses the
// web remote tells people to open.
std::vector<std::uint32_t> LocalIpv4Addresses();

}  // namespace remote_tool
