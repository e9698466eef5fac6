/*
 * Lists the IPv4 broadcast addresses of this machine's network interfaces as dotted text, by
 * walking the system's interface list once.
 */
#include "platform/lan/BroadcastAddresses.h"

#include <algorithm>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform::lan {

std::string Ipv4Text(std::uint32_t address) {
  // The highest byte comes first: 0xC0A801FF becomes 192.168.1.255.
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::vector<std::string> InterfaceBroadcastAddresses() {
  std::vector<std::string> targets;
  ifaddrs* list = nullptr;
  // A failed query looks the same to the caller as a machine without a usable interface: an empty
  // list.
  if (::getifaddrs(&list) != 0) return targets;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An entry may come without an address, and the casts below hold only for AF_INET.
    if (!entry->ifa_addr || !entry->ifa_netmask || entry->ifa_addr->sa_family != AF_INET) continue;
    const unsigned flags = entry->ifa_flags;
    if (!(flags & IFF_UP) || (flags & IFF_LOOPBACK) || !(flags & IFF_BROADCAST)) continue;
    const auto address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    const auto netmask = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
    std::string target = Ipv4Text(BroadcastAddressOf(address, netmask));
    // Two interfaces on the same network share a broadcast address; listing it twice would send
    // each announcement there twice.
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(std::move(target));
  }
  ::freeifaddrs(list);
  return targets;
}

}  // namespace platform::lan
