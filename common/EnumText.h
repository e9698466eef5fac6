#pragma once
// Names of the game's enumerations as text, and checked conversions for values that arrive from
// outside (stored maps, messages, remote configuration). Every enumeration listed in Enums.h has
// the values 0..N-1, and EnumNames<E>::values holds their names in that order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorrel {

template <class E>
struct EnumNames;  // specialised next to each enumeration

template <class E>
concept NamedEnum = requires {
  EnumNames<E>::values.size();
  EnumNames<E>::values[0];
};

// The value's name; empty for a value outside the enumeration.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
  const auto index = static_cast<std::int64_t>(value);
  const auto& names = EnumNames<E>::values;
  if (index < 0 || index >= static_cast<std::int64_t>(names.size())) return {};
  return names[static_cast<std::size_t>(index)];
}

// The value with this number, or nothing when the number names no value.
template <NamedEnum E>
constexpr std::optional<E> EnumFromInt(std::int64_t number) {
  if (number < 0 || number >= static_cast<std::int64_t>(EnumNames<E>::values.size())) return std::nullopt;
  return static_cast<E>(number);
}

// The value with exactly this name (case matters), or nothing.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
  const auto& names = EnumNames<E>::values;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == name) return static_cast<E>(index);
  }
  return std::nullopt;
}

}  // namespace quorrel
