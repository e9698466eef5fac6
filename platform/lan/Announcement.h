#pragma once
// The datagram a host announces itself with: a tag that tells it from the transport's own traffic,
// the credentials (key, version, subversion; only a listener with the same three hears it), then
// the announcement's bytes. Numbers are little-endian.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace platform::lan {

struct Credentials {
  std::int32_t key = 0;
  std::int32_t version = 0;
  std::int32_t subVersion = 0;
  bool operator==(const Credentials&) const = default;
};

struct AnnouncementLimits {
  static constexpr std::size_t kHeaderBytes = 16;
  // One unfragmented datagram on any local network.
  static constexpr std::size_t kMaxDatagramBytes = 1400;
  static constexpr std::size_t kMaxPayloadBytes = kMaxDatagramBytes - kHeaderBytes;
};

// True when the datagram carries the announcement tag, whatever follows it.
bool IsAnnouncement(std::span<const std::uint8_t> datagram);
engine::Result<std::vector<std::uint8_t>> EncodeAnnouncement(const Credentials& credentials,
                                                              std::span<const std::uint8_t> payload);
// The payload of an announcement with exactly these credentials.
engine::Result<std::span<const std::uint8_t>> ReadAnnouncement(const Credentials& expected,
                                                                std::span<const std::uint8_t> datagram);

}  // namespace platform::lan
