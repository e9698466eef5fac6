#pragma once
// UTF-8 code points in and out, shared by every reader and writer of texts in other encodings.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedCodePoint {
  char32_t codePoint;
  std::size_t length;  // bytes
};

// The code point that starts at bytes[at], or nothing when the bytes there are not a shortest-form
// sequence. Surrogate code points (not valid in UTF-8) are read only when allowSurrogates is set.
std::optional<DecodedCodePoint> DecodeUtf8At(std::string_view bytes, std::size_t at, bool allowSurrogates = false);

// The next code point of a text, advancing at; a malformed sequence gives U+FFFD and skips one byte.
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at);

void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
