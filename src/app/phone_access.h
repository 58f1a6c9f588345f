// How phones reach this module, as the OPTIONS page shows it; the remote control keeps it current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The machine's addresses, the page's port and the clients.
struct PhoneAccess {
  std::vector<std::uint32_t> addresses;  // IPv4, host byte order; at most kMaxPhoneAddresses
  std::uint16_t port = 0;                // 0 while the page is not served
  unsigned connected = 0;                // TCP phones and open pages
};

constexpr std::size_t kMaxPhoneAddresses = 3;
