#pragma once
// Where a host's announcements go: the broadcast address of every IPv4 interface that has one,
// computed from its address and netmask (the all-ones address fails on a network without a
// default route).
#include <cstdint>
#include <string>
#include <vector>

namespace platform::lan {

// Addresses in host byte order.
constexpr std::uint32_t BroadcastAddressOf(std::uint32_t address, std::uint32_t netmask) { return address | ~netmask; }

std::string Ipv4Text(std::uint32_t address);

// Every interface that is up, not loopback and broadcast-capable, as dotted text.
std::vector<std::string> InterfaceBroadcastAddresses();

}  // namespace platform::lan
