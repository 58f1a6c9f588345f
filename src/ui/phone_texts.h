// What the OPTIONS page says about phones: the addresses to open on a phone and how many are connected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How phones reach this module: the machine's addresses, the page's port and the clients.
struct PhoneAccess {
  std::vector<std::uint32_t> addresses;  // IPv4, host byte order; at most kMaxPhoneAddresses
  std::uint16_t port = 0;                // 0 while the page is not served
  unsigned connected = 0;                // TCP phones and open pages
};

constexpr std::size_t kMaxPhoneAddresses = 3;

// One line per address, "Open http://ADDRESS:PORT on a phone in this network", then the count; a line
// saying why there is nothing to open instead of the addresses when there is none.
std::vector<std::string> PhoneSectionLines(const PhoneAccess& access);
