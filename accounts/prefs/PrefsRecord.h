#pragma once
// The bytes of the preferences file and the hash that vouches for them.
//
// The file is one record: the byte count of what follows as an unsigned integer in 7-bit groups
// (least significant first, high bit set while more bytes follow), then the scrambled text in
// generalised UTF-8 (see Utf16Text.h). Scrambling raises every UTF-16 code unit of the serialised
// text by kScrambleOffset, modulo 65536; it only keeps the file from being edited by hand.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quorrel {

// Fixed for ever: every existing file depends on it.
inline constexpr char16_t kScrambleOffset = 13;

char16_t GetEncryptCode(char16_t unit);
char16_t GetDecryptCode(char16_t unit);

// 32-bit FNV-1a over the code units, low byte first; stable across builds and machines.
std::int32_t HashText(std::u16string_view units);
// The signed decimal text kept in the settings store.
std::string HashTextOf(std::u16string_view units);

// Fails only for texts too long for the length prefix (2^31 bytes and more).
engine::Result<std::string> EncodeRecord(std::u16string_view units);
// The unscrambled units of a record, or why the bytes are not one. Bytes after the record are
// ignored, as earlier readers did.
engine::Result<std::u16string> DecodeRecord(std::string_view bytes);

}  // namespace quorrel
