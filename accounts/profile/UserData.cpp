/*
 * Reads typed values out of JSON maps and converts maps to and from text. A missing key, a wrong
 * type or a value out of range gives an empty result, so callers decide between a default and an
 * error. ReadMap and ReadList return pointers into the caller's map, valid only while that map
 * lives and the member stays in place.
 */
#include "accounts/profile/UserData.h"

#include "accounts/prefs/PrefsValue.h"
#include "engine/core/JsonLimits.h"

namespace quorrel {

std::optional<std::int32_t> ReadIntValue(const UserData& value, std::int32_t min, std::int32_t max) {
  // Held in 64 bits until the range check, so a large JSON integer is refused and not wrapped into
  // the range.
  std::optional<std::int64_t> number;
  if (value.is_string()) {
    if (auto parsed = ParseInt32(value.get_ref<const std::string&>())) number = *parsed;
  } else if (value.is_number_integer()) {
    // An unsigned value above INT64_MAX is capped there. That still exceeds any 32-bit maximum, so
    // the check below refuses it.
    number = value.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT64_MAX))
                                        : value.get<std::int64_t>();
  }
  if (!number || *number < min || *number > max) return std::nullopt;
  return static_cast<std::int32_t>(*number);
}

std::optional<std::int32_t> ReadInt(const UserData& map, std::string_view key, std::int32_t min, std::int32_t max) {
  if (!map.is_object()) return std::nullopt;
  const auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return ReadIntValue(*it, min, max);
}

std::optional<std::string> ReadText(const UserData& map, std::string_view key) {
  if (!map.is_object()) return std::nullopt;
  const auto it = map.find(key);
  if (it == map.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

namespace {
const UserData* ReadMember(const UserData& map, std::string_view key, UserData::value_t type) {
  if (!map.is_object()) return nullptr;
  const auto it = map.find(key);
  return it != map.end() && it->type() == type ? &*it : nullptr;
}
}  // namespace

const UserData* ReadMap(const UserData& map, std::string_view key) {
  return ReadMember(map, key, UserData::value_t::object);
}

const UserData* ReadList(const UserData& map, std::string_view key) {
  return ReadMember(map, key, UserData::value_t::array);
}

std::string ToJsonText(const UserData& value) {
  return value.dump(-1, ' ', false, UserData::error_handler_t::replace);
}

engine::Result<UserData> ParseMap(std::string_view json) {
  auto parsed = engine::ParseBoundedJson(json, engine::kStoredJsonLimits);
  if (!parsed) return parsed.error();
  // Valid JSON can still be a list or a number: "[1,2]" parses but is refused here.
  if (!parsed.value().is_object()) return engine::Error{"not a JSON object"};
  return std::move(parsed).value();
}

}  // namespace quorrel
