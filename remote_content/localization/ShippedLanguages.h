#pragma once
// The languages the game ships a table for ("Files/gametext-" + code), in the order the options
// screen offers them, each with its name in its own language.
#include <span>
#include <string_view>

namespace quorrel {

struct ShippedLanguage {
  std::string_view code;
  std::string_view name;
};

inline constexpr std::string_view kDefaultLanguage = "en";

std::span<const ShippedLanguage> ShippedLanguages();
const ShippedLanguage* FindShippedLanguage(std::string_view code);
// The one after code, wrapping round; the first when code is not shipped.
const ShippedLanguage& NextShippedLanguage(std::string_view code);

}  // namespace quorrel
