/*
 * Converts between UTF-8 bytes and UTF-16 units, in a lossy form for ordinary text and an exact
 * form for arbitrary units. Decoding runs through DecodeUtf8At and AppendCodePoint, encoding
 * through ForEachCodePoint and AppendUtf8. The two encoders walk the units the same way and differ
 * only in whether they heed the unpaired flag.
 */
#include "accounts/prefs/Utf16Text.h"

#include "engine/core/Utf8.h"

namespace quorrel {

namespace {

using engine::AppendUtf8;
using engine::DecodeUtf8At;
constexpr char32_t kReplacement = engine::kReplacementCharacter;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

void AppendCodePoint(std::u16string& units, char32_t codePoint) {
  if (codePoint < 0x10000) {
    units.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  // For U+1F600 the subtraction leaves 0xF600; its upper bits, 0x3D, give 0xD83D and its low ten
  // bits, 0x200, give 0xDE00.
  codePoint -= 0x10000;
  units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Walks the units as code points: a surrogate pair as one, any other surrogate on its own.
template <class Visit>
void ForEachCodePoint(std::u16string_view units, Visit visit) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    // The bounds test must come before the read of the next unit; a high surrogate at the very end
    // is visited alone, as unpaired.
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
    const auto decoded = DecodeUtf8At(text, at);
    AppendCodePoint(units, decoded ? decoded->codePoint : kReplacement);
    // A bad byte advances by one, so the loop cannot stall and decoding resumes at the very next
    // byte.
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
  // The flag is ignored here, so a lone surrogate keeps its own value instead of becoming U+FFFD.
  ForEachCodePoint(units, [&](char32_t codePoint, bool) { AppendUtf8(bytes, codePoint); });
  return bytes;
}

std::optional<std::u16string> DecodeGeneralisedUtf8(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto decoded = DecodeUtf8At(bytes, at, /*allowSurrogates=*/true);
    if (!decoded) return std::nullopt;
    // A pair written as two three-byte sequences is not what the encoder writes.
    if (IsLowSurrogate(decoded->codePoint) && !units.empty() && IsHighSurrogate(units.back())) return std::nullopt;
    AppendCodePoint(units, decoded->codePoint);
    at += decoded->length;
  }
  return units;
}

}  // namespace quorrel
