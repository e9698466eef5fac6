/*
 * Converts item names and ids to and from text. Ids are written as UTF-8 and read back strictly,
 * so one id has exactly one accepted spelling and a reader can continue after the bytes it took.
 * Saved counts and stored multiplier ids both depend on this round trip.
 */
#include "economy/inventory/ItemInfo.h"

#include <algorithm>
#include <cctype>

namespace quorrel {

std::string ItemHeader(const ItemInfo& item) {
  std::string header = item.name;
  // The unsigned parameter matters: toupper is undefined for negative values, which bytes above
  // 0x7F would be where char is signed.
  std::transform(header.begin(), header.end(), header.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return header;
}

std::string ItemIdText(ItemId id) {
  const auto code = static_cast<unsigned>(id);
  std::string text;
  // Three lengths suffice for a 16-bit id. For example 0xE9 becomes 0xC3 0xA9.
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
  return text;
}

std::optional<std::pair<ItemId, std::size_t>> ReadItemId(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto byte = [&](std::size_t i) -> unsigned { return static_cast<unsigned char>(text[i]); };
  // Tests the length before the byte, so a text cut off inside a character is refused without
  // reading past its end.
  const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned lead = byte(0);
  unsigned code = 0;
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    length = 1;
  } else if ((lead & 0xE0) == 0xC0 && continuation(1)) {
    code = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
    length = 2;
    // Refuses overlong forms: 0xC1 0x81 would otherwise decode to 0x41, a second spelling of 'A'.
    if (code < 0x80) return std::nullopt;
  } else if ((lead & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
    code = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    length = 3;
    if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // 0 is the value of an ItemInfo without an id, so it cannot name an item.
  if (code == 0) return std::nullopt;
  return std::pair{static_cast<ItemId>(code), length};
}

}  // namespace quorrel
