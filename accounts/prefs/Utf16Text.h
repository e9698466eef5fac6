#pragma once
// Texts as UTF-16 code units, the unit the preferences file scrambles and hashes.
//
// Texts in memory are always valid UTF-8. The scrambled units of the file, though, can be any
// 16-bit values, so the file carries them in generalised UTF-8: a high surrogate followed by a low
// one is one four-byte sequence, as in UTF-8, and every other surrogate is its own three-byte
// sequence. That way every sequence of units survives a write and a read.
#include <optional>
#include <string>
#include <string_view>

namespace quorrel {

// Valid UTF-8 to units; each byte that does not start a valid sequence becomes U+FFFD.
std::u16string Utf8ToCodeUnits(std::string_view text);
// Units to valid UTF-8; each unpaired surrogate becomes U+FFFD.
std::string CodeUnitsToUtf8(std::u16string_view units);
// The text with every invalid UTF-8 byte replaced by U+FFFD (the text itself when it is valid).
std::string ValidUtf8(std::string_view text);

std::string EncodeGeneralisedUtf8(std::u16string_view units);
// Only the canonical form EncodeGeneralisedUtf8 writes is accepted; anything else gives nothing.
std::optional<std::u16string> DecodeGeneralisedUtf8(std::string_view bytes);

}  // namespace quorrel
