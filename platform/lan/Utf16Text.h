#pragma once
// Texts on the local network travel as UTF-16 code units in little-endian order, two bytes each,
// with no byte-order mark and no terminator. Inside the game texts are UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace platform::lan {

// Broken UTF-8 bytes become U+FFFD: what the game sends is its own text.
std::vector<std::uint8_t> EncodeUtf16Le(std::string_view utf8);
// Refuses an odd byte count and unpaired surrogates: the bytes came from outside.
engine::Result<std::string> DecodeUtf16Le(std::span<const std::uint8_t> bytes);

}  // namespace platform::lan
