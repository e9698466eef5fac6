/*
 * Turns UTF-16 text into the bytes of one record and back, and hashes text. Encoding shifts the
 * units, converts them to UTF-8 and puts the byte count in front; decoding undoes this in reverse
 * and checks the count before reading the text. Decoding does not check the hash, which is left to
 * the caller.
 */
#include "accounts/prefs/PrefsRecord.h"

#include <limits>

#include "accounts/prefs/Utf16Text.h"

namespace quorrel {

namespace {

constexpr std::uint64_t kMaxTextBytes = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxPrefixBytes = 5;

// The loop tests at its end so that zero still writes one byte, 0x00. For 200 the low group is 72,
// written as 0xC8 with the high bit set, and the remaining 1 follows as 0x01.
void AppendLength(std::string& bytes, std::uint32_t length) {
  do {
    const auto group = static_cast<std::uint8_t>(length & 0x7F);
    length >>= 7;
    bytes.push_back(static_cast<char>(length ? group | 0x80 : group));
  } while (length);
}

}  // namespace

// The cast back to 16 bits does the wrapping: 0xFFFA + 13 is 0x10007, kept as 0x0007.
char16_t GetEncryptCode(char16_t unit) { return static_cast<char16_t>(unit + kScrambleOffset); }
char16_t GetDecryptCode(char16_t unit) { return static_cast<char16_t>(unit - kScrambleOffset); }

std::int32_t HashText(std::u16string_view units) {
  std::uint32_t hash = 2166136261u;
  for (const char16_t unit : units) {
    for (const std::uint32_t octet : {unit & 0xFFu, (unit >> 8) & 0xFFu}) {
      hash ^= octet;
      hash *= 16777619u;
    }
  }
  return static_cast<std::int32_t>(hash);
}

std::string HashTextOf(std::u16string_view units) { return std::to_string(HashText(units)); }

engine::Result<std::string> EncodeRecord(std::u16string_view units) {
  std::u16string scrambled(units);
  for (char16_t& unit : scrambled) unit = GetEncryptCode(unit);
  const std::string text = EncodeGeneralisedUtf8(scrambled);
  if (text.size() > kMaxTextBytes) return engine::Error{"the preferences are too large to save"};
  std::string bytes;
  AppendLength(bytes, static_cast<std::uint32_t>(text.size()));
  return bytes + text;
}

engine::Result<std::u16string> DecodeRecord(std::string_view bytes) {
  std::uint64_t length = 0;
  std::size_t at = 0;
  for (int shift = 0;; shift += 7) {
    if (at == bytes.size()) return engine::Error{"length prefix cut short"};
    // Five groups can carry 35 bits, so the sum needs 64 bits and its range is checked after the
    // loop.
    if (at == kMaxPrefixBytes) return engine::Error{"length prefix too long"};
    const auto octet = static_cast<std::uint8_t>(bytes[at++]);
    length |= std::uint64_t{octet & 0x7Fu} << shift;
    if (!(octet & 0x80)) break;
  }
  if (length > kMaxTextBytes) return engine::Error{"length prefix out of range"};
  // at never exceeds the size here, so the subtraction cannot wrap.
  if (length > bytes.size() - at) return engine::Error{"text cut short"};
  auto units = DecodeGeneralisedUtf8(bytes.substr(at, static_cast<std::size_t>(length)));
  if (!units) return engine::Error{"text is not UTF-8"};
  for (char16_t& unit : *units) unit = GetDecryptCode(unit);
  return std::move(*units);
}

}  // namespace quorrel
