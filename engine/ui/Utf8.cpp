/*
 * Counts, locates and filters UTF-8 characters. Length and Offset only tell continuation bytes
 * from the rest, while Printable fully decodes each character and keeps the valid, visible ones.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed character starting at text[at], or 0.
std::size_t CharacterSize(std::string_view text, std::size_t at, char32_t& codePoint) {
  // The caller must pass an offset inside the text.
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t size = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    size = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // The text ends in the middle of the character.
  if (at + size > text.size()) return 0;
  for (std::size_t i = 1; i < size; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuation(c)) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 130, then 8364 (0x20AC).
    value = (value << 6) | (c & 0x3F);
  }
  // Indexed by size, this rejects characters written longer than needed: C0 80 decodes to 0, below
  // the 0x80 minimum for two bytes. Surrogates and values past 0x10FFFF are rejected too.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[size] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return size;
}
}  // namespace

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

std::size_t Offset(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  // Steps over whole characters: for a two-byte letter followed by "x", index 1 gives offset 2.
  for (; at < text.size() && index > 0; --index) {
    ++at;
    while (at < text.size() && IsContinuation(static_cast<unsigned char>(text[at]))) ++at;
  }
  return at;
}

std::string Printable(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const std::size_t size = CharacterSize(text, at, codePoint);
    if (size == 0) {
      // Skips one byte only, so a valid character right after a broken lead byte is still found.
      ++at;
      continue;
    }
    // This range includes tab and newline, so the result is a single line.
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    if (!control) out.append(text.substr(at, size));
    at += size;
  }
  return out;
}

}  // namespace engine::utf8
