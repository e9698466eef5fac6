/*
 * Converts text in both directions one code point at a time. Encoding has no error path and writes
 * one or two units per code point through PutUnit; decoding stops with an error at the first
 * malformed unit, so a caller never gets partial text. The surrogate arithmetic of the two
 * functions mirrors each other and must change together.
 */
#include "platform/lan/Utf16Text.h"

#include "engine/core/Utf8.h"

namespace platform::lan {

namespace {

void PutUnit(std::vector<std::uint8_t>& out, char16_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

std::vector<std::uint8_t> EncodeUtf16Le(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  out.reserve(utf8.size() * 2);
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = engine::NextUtf8CodePoint(utf8, at);
    if (c < 0x10000) {
      PutUnit(out, static_cast<char16_t>(c));
    } else {
      // U+1F600 leaves v = 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
      // give 0xDE00.
      const char32_t v = c - 0x10000;
      PutUnit(out, static_cast<char16_t>(0xD800 + (v >> 10)));
      PutUnit(out, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

engine::Result<std::string> DecodeUtf16Le(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 2 != 0) return engine::Error{"an odd number of bytes is no UTF-16 text"};
  std::string out;
  out.reserve(bytes.size() / 2);
  const std::size_t units = bytes.size() / 2;
  const auto unit = [&](std::size_t k) -> char16_t {
    return static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
  };
  for (std::size_t k = 0; k < units; ++k) {
    const char16_t first = unit(k);
    if (first >= 0xDC00 && first <= 0xDFFF) return engine::Error{"a low surrogate without its high one"};
    if (first >= 0xD800 && first <= 0xDBFF) {
      if (k + 1 >= units) return engine::Error{"a high surrogate at the end"};
      const char16_t second = unit(k + 1);
      if (second < 0xDC00 || second > 0xDFFF) return engine::Error{"a high surrogate without its low one"};
      engine::AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (static_cast<char32_t>(second) - 0xDC00));
      // The pair took two units; without this step its low half would be read next and refused as
      // unpaired.
      ++k;
    } else {
      engine::AppendUtf8(out, first);
    }
  }
  return out;
}

}  // namespace platform::lan
