#include "accounts/prefs/Utf16Text.h"

#include <cstdint>

namespace quorrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// One code point read from bytes[at...], or nothing when the bytes there are not a shortest-form
// sequence. Surrogate code points are read only when allowSurrogates is set.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

std::optional<Decoded> DecodeOne(std::string_view bytes, std::size_t at, bool allowSurrogates) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (bytes.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF) return std::nullopt;
  if (IsSurrogate(codePoint) && !allowSurrogates) return std::nullopt;
  return Decoded{codePoint, length};
}

void AppendCodePoint(std::u16string& units, char32_t codePoint) {
  if (codePoint < 0x10000) {
    units.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void AppendUtf8(std::string& bytes, char32_t codePoint) {
  const auto put = [&](char32_t value) { bytes.push_back(static_cast<char>(static_cast<std::uint8_t>(value))); };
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

// Walks the units as code points: a surrogate pair as one, any other surrogate on its own.
template <class Visit>
void ForEachCodePoint(std::u16string_view units, Visit visit) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      visit(0x10000 + ((unit - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00), false);
      ++i;
    } else {
      visit(unit, IsSurrogate(unit));
    }
  }
}

}  // namespace

std::u16string Utf8ToCodeUnits(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = DecodeOne(text, at, /*allowSurrogates=*/false);
    AppendCodePoint(units, decoded ? decoded->codePoint : kReplacement);
    at += decoded ? decoded->length : 1;
  }
  return units;
}

std::string CodeUnitsToUtf8(std::u16string_view units) {
  std::string text;
  text.reserve(units.size());
  ForEachCodePoint(units, [&](char32_t codePoint, bool unpaired) { AppendUtf8(text, unpaired ? kReplacement : codePoint); });
  return text;
}

std::string ValidUtf8(std::string_view text) { return CodeUnitsToUtf8(Utf8ToCodeUnits(text)); }

std::string EncodeGeneralisedUtf8(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  ForEachCodePoint(units, [&](char32_t codePoint, bool) { AppendUtf8(bytes, codePoint); });
  return bytes;
}

std::optional<std::u16string> DecodeGeneralisedUtf8(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto decoded = DecodeOne(bytes, at, /*allowSurrogates=*/true);
    if (!decoded) return std::nullopt;
    // A pair written as two three-byte sequences is not what the encoder writes.
    if (IsLowSurrogate(decoded->codePoint) && !units.empty() && IsHighSurrogate(units.back())) return std::nullopt;
    AppendCodePoint(units, decoded->codePoint);
    at += decoded->length;
  }
  return units;
}

}  // namespace quorrel
