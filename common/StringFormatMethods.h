#pragma once
// Text helpers shared by the screens.
#include <cstdint>
#include <string>

namespace quorrel {

struct StringFormatMethods {
  // 0 and negative numbers give "0"; otherwise the digits in groups of three separated by ",".
  static std::string CommaFormatted(std::int64_t number);
  // "mm:ss" with two digits each; from an hour on "hh:mm:ss". Negative seconds count as 0.
  static std::string GetFormattedStringOfGivenSeconds(std::int64_t seconds);
};

}  // namespace quorrel
