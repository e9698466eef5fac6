#pragma once
// UTF-8 text measured and cut in characters (code points), for typed text.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

std::size_t Length(std::string_view text);
// The byte offset of the character at index (the text's size for an index at or past the end).
std::size_t Offset(std::string_view text, std::size_t index);
// The text's well-formed characters without control characters; broken bytes are dropped.
std::string Printable(std::string_view text);

}  // namespace engine::utf8
