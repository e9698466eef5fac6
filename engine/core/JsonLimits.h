#pragma once
// One rule for every JSON value that comes from outside (a stored file or block, a received
// message or document): its size and nesting are bounded before anything walks it, so that no input
// can exhaust the stack (copies, comparisons, writing and conversions all recurse) or the memory.
// The checks themselves never recurse.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

struct JsonLimits {
  std::size_t maxBytes;      // of the JSON text
  int maxDepth;              // the top value is at depth 1, what it holds at 2, and so on
  std::size_t maxValues;     // every value counted, containers included
  std::size_t maxTextBytes;  // of one text value
  std::size_t maxKeyBytes;   // of one object key
};

// Messages from other devices: far above the largest one the game sends (a full snapshot).
inline constexpr JsonLimits kReceivedJsonLimits{
    .maxBytes = 64 * 1024, .maxDepth = 16, .maxValues = 4096, .maxTextBytes = 4096, .maxKeyBytes = 128};

// Stored blocks and account documents: the largest (every collection entry owned, 27 leaderboard
// keys, ten challenges) holds a few thousand values nested 4 deep.
inline constexpr JsonLimits kStoredJsonLimits{
    .maxBytes = 1024 * 1024, .maxDepth = 16, .maxValues = 65536, .maxTextBytes = 64 * 1024, .maxKeyBytes = 256};

// The deepest nesting of arrays and objects in a JSON text (strings skipped), read without parsing.
int JsonContainerNesting(std::string_view text);

// The value's depth, value count, texts and keys within the limits (the size of its text is the
// caller's to check where it has one).
Status CheckJsonBounds(const nlohmann::json& value, const JsonLimits& limits);

// Parses a JSON text within the limits: its size and nesting are checked on the text itself,
// before a value is built, then the value's bounds.
Result<nlohmann::json> ParseBoundedJson(std::string_view text, const JsonLimits& limits);

}  // namespace engine
