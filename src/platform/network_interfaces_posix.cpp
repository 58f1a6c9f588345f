/*
 * Walks the system's interface list and collects the IPv4 addresses of interfaces that are up and
 * not loopback; a failed query gives an empty list.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/network_interfaces.h"

namespace platform {

std::vector<std::uint32_t> LocalIpv4Addresses() {
  std::vector<std::uint32_t> addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface may have no address at all, so null is tested before the family is read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    addresses.push_back(ntohl(ipv4->sin_addr.s_addr));
  }
  // The entries belong to the list, so it is freed only after the last address has been copied
  // out.
  freeifaddrs(list);
  return addresses;
}

}  // namespace platform
