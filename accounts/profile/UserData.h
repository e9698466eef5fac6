#pragma once
// The full user data and every block of it: a JSON object of texts, lists of texts and nested
// objects. Object keys are kept sorted, so equal data always writes the same JSON text, whatever
// order a stored or received document listed its keys in.
//
// Everything read out of such a map came from a file or from the network; the readers below check
// the type and range of each value and say "no value" instead of guessing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace quorrel {

using UserData = nlohmann::json;

// A whole number in [min, max]: a decimal text (the written form) or a JSON integer.
std::optional<std::int32_t> ReadInt(const UserData& map, std::string_view key,
                                    std::int32_t min = INT32_MIN, std::int32_t max = INT32_MAX);
std::optional<std::int32_t> ReadIntValue(const UserData& value, std::int32_t min = INT32_MIN,
                                         std::int32_t max = INT32_MAX);
std::optional<std::string> ReadText(const UserData& map, std::string_view key);
// The member when it is an object; null otherwise.
const UserData* ReadMap(const UserData& map, std::string_view key);
const UserData* ReadList(const UserData& map, std::string_view key);

// Numbers are written as decimal texts.
inline std::string IntText(std::int64_t value) { return std::to_string(value); }

// The JSON text of a value; bytes that are not UTF-8 become U+FFFD instead of failing.
std::string ToJsonText(const UserData& value);

// A stored JSON object text parsed into a map within the limits for stored data
// (engine/core/JsonLimits.h); an error says why not.
engine::Result<UserData> ParseMap(std::string_view json);

}  // namespace quorrel
