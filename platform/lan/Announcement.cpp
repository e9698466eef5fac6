/*
 * Builds and checks the datagrams that announce a host. EncodeAnnouncement writes a four-byte tag,
 * three numbers of four bytes each and the payload; ReadAnnouncement checks size and credentials
 * before it gives the payload back. Both refuse with an error value.
 */
#include "platform/lan/Announcement.h"

#include <algorithm>
#include <array>

namespace platform::lan {

namespace {

constexpr std::array<std::uint8_t, 4> kTag{'Q', 'L', 'A', 'N'};

// Goes through unsigned so that shifting a negative value is plain bit movement. 3049225 is
// 0x002E8709 and is written as 09 87 2E 00.
void PutNumber(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Starts at the highest byte, the last of the four. The caller must make sure that four bytes
// exist from `at` on.
std::int32_t ReadNumber(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = (bits << 8) | bytes[at + static_cast<std::size_t>(k)];
  return static_cast<std::int32_t>(bits);
}

}  // namespace

bool IsAnnouncement(std::span<const std::uint8_t> datagram) {
  return datagram.size() >= kTag.size() && std::equal(kTag.begin(), kTag.end(), datagram.begin());
}

engine::Result<std::vector<std::uint8_t>> EncodeAnnouncement(const Credentials& credentials,
                                                              std::span<const std::uint8_t> payload) {
  if (payload.size() > AnnouncementLimits::kMaxPayloadBytes) return engine::Error{"the announcement does not fit one datagram"};
  std::vector<std::uint8_t> out(kTag.begin(), kTag.end());
  PutNumber(out, credentials.key);
  PutNumber(out, credentials.version);
  PutNumber(out, credentials.subVersion);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

engine::Result<std::span<const std::uint8_t>> ReadAnnouncement(const Credentials& expected,
                                                                std::span<const std::uint8_t> datagram) {
  if (!IsAnnouncement(datagram) || datagram.size() < AnnouncementLimits::kHeaderBytes) {
    return engine::Error{"not an announcement"};
  }
  if (datagram.size() > AnnouncementLimits::kMaxDatagramBytes) return engine::Error{"an announcement over the size limit"};
  const Credentials heard{ReadNumber(datagram, 4), ReadNumber(datagram, 8), ReadNumber(datagram, 12)};
  // Compared before the rest so that a foreign key and a mere version difference give different
  // reasons.
  if (heard.key != expected.key) return engine::Error{"an announcement with another key"};
  if (heard != expected) return engine::Error{"an announcement of another version"};
  // A view into the caller's datagram, valid only as long as those bytes are. A datagram of just
  // the header gives an empty payload.
  return datagram.subspan(AnnouncementLimits::kHeaderBytes);
}

}  // namespace platform::lan
