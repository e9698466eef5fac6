/*
 * Draws a small square picture from a user id and encodes it as PNG in memory. A hash of the id
 * picks the background, the pixels are laid out row by row, and the rows are packed as a zlib
 * stream inside the PNG's chunks. The result depends on the id alone, so the same id gives the
 * same bytes at each call.
 */
#include "server/cloud/api/StandInPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace cloud {

namespace {

std::uint32_t Crc32(std::string_view bytes) {
  // Built once, on the first call; the language makes this initialization safe between threads.
  static const auto table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& png, std::string_view type, std::string_view data) {
  // The length counts the data alone, while the checksum covers type and data. An empty chunk such
  // as IEND has length 0 but still a checksum over its four letters.
  AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  png += typed;
  AppendBigEndian(png, Crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: the pictures are small, and no library is needed.
std::string StoredZlib(std::string_view raw) {
  std::string out = "\x78\x01";
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : raw) {
    // Reducing at each byte keeps both sums below 65521, so they fit the 16-bit halves joined at
    // the end.
    a = (a + static_cast<unsigned char>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t at = 0;
  // The body runs at least once, because even empty input needs a final block.
  do {
    // A stored block holds at most 65535 bytes, as its length has 16 bits. A picture of 128 rows
    // of 385 bytes is 49280 bytes and fits in one.
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    // The length goes low byte first, followed by its complement; the checksum at the end of the
    // stream is big-endian instead.
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw.substr(at, length));
    at += length;
  } while (at < raw.size());
  AppendBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string StandInPicturePng(std::string_view userId) {
  std::uint32_t hash = 2166136261u;
  for (const char c : userId) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // Each channel lies between 60 and 209, so the silhouette's 235 stays lighter than any
  // background.
  const std::array<std::uint8_t, 3> back = {static_cast<std::uint8_t>(60 + hash % 150),
                                            static_cast<std::uint8_t>(60 + (hash >> 8) % 150),
                                            static_cast<std::uint8_t>(60 + (hash >> 16) % 150)};
  constexpr int n = kStandInPictureSize;
  std::string raw;
  raw.reserve(static_cast<std::size_t>(n) * (n * 3 + 1));
  for (int y = 0; y < n; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < n; ++x) {
      // With a size of 128 the head is a circle around (64, 48) with radius 25. The shoulders are
      // one around (64, 128) with radius 51, of which the picture shows only the upper half.
      const int dx = x - n / 2;
      const int headY = y - n * 38 / 100;
      const int shoulderY = y - n;
      const bool head = dx * dx + headY * headY < (n / 5) * (n / 5);
      const bool shoulders = dx * dx + shoulderY * shoulderY < (n * 2 / 5) * (n * 2 / 5);
      for (const std::uint8_t channel : back) {
        raw += static_cast<char>(head || shoulders ? 235 : channel);
      }
    }
  }
  std::string header;
  AppendBigEndian(header, n);
  AppendBigEndian(header, n);
  // The explicit length is needed because the literal holds zero bytes; without it the string
  // would end after two.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", StoredZlib(raw));
  AppendChunk(png, "IEND", "");
  return png;
}

}  // namespace cloud
