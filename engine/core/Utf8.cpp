/*
 * Converts between UTF-8 bytes and code points. DecodeUtf8At decodes one sequence strictly, and
 * NextUtf8CodePoint turns it into a loop step that moves on even over malformed bytes. The
 * position passed to either must lie inside the text, since the first byte is read before any
 * length check.
 */
#include "engine/core/Utf8.h"

#include <cstdint>

namespace engine {

std::optional<DecodedCodePoint> DecodeUtf8At(std::string_view bytes, std::size_t at, bool allowSurrogates) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return DecodedCodePoint{lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  // The high bits of the lead byte give the length; smallest is the first value that needs that
  // many bytes.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // Checked before the loop, so that it cannot read past the end.
  if (bytes.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
  }
  // Refuses overlong forms: C1 81 gives 0x41, which is below 0x80 and fits in one byte.
  if (codePoint < smallest || codePoint > 0x10FFFF) return std::nullopt;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF && !allowSurrogates) return std::nullopt;
  return DecodedCodePoint{codePoint, length};
}

char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at) {
  const auto decoded = DecodeUtf8At(text, at);
  at += decoded ? decoded->length : 1;
  return decoded ? decoded->codePoint : kReplacementCharacter;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto put = [&](char32_t value) { out.push_back(static_cast<char>(static_cast<std::uint8_t>(value))); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace engine
