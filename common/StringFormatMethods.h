#pragma once
// Text helpers that many screens share: prices, timers, durations from configuration texts,
// short player names and lists of stored values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quorrel {

class StringFormatMethods {
 public:
  StringFormatMethods() = delete;

  // "1,234,567"; 0 and negative numbers give "0".
  static std::string CommaFormatted(std::int64_t number);

  // "mm:ss", from one hour on "hh:mm:ss" (hours keep all their digits past 99). A negative count
  // gives "00:00", as a timer that has run out.
  static std::string GetFormattedStringOfGivenSeconds(std::int64_t seconds);

  // "h:m:s", "m:s" or "s" (parts trimmed, whole non-negative numbers) summed to seconds. An empty
  // text, a part that is not such a number, more than three parts, or a total that does not fit
  // give defaultSeconds.
  static std::int64_t GetTimeFromString(std::string_view text, std::int64_t defaultSeconds);

  // A name that fits maxLength characters (UTF-8 code points): the name itself, else its first
  // word, else its first two words, when that is longer than maxLength / 2 and fits; otherwise
  // its first 10 characters followed by "..".
  static std::string GetShortString(std::string_view name, int maxLength);

  // The text of every element of a JSON array, in order: a string's own text, numbers in decimal,
  // "true"/"false", anything else its compact JSON text. A value that is not an array gives none.
  static std::vector<std::string> GetStringListFromPrimitive(const nlohmann::json& list);
};

}  // namespace quorrel
