#pragma once
// Text helpers shared by the screens.
#include <cstdint>
#include <string>

namespace quorrel {

struct StringFormatMethods {
  // "mm:ss" with two digits each; from an hour on "hh:mm:ss". Negative seconds count as 0.
  static std::string GetFormattedStringOfGivenSeconds(std::int64_t seconds);
};

}  // namespace quorrel
