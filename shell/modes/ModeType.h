#pragma once
// What the mode selection screen offers; each kind has its own template, named after the value.
#include <cstdint>
#include <string_view>

namespace quorrel {

enum class ModeType : std::int32_t {
  AllType = 0,       // the rule variant and solo or two against two
  GameTypeOnly = 1,  // the rule variant only (always solo)
};

constexpr std::string_view ModeTypeName(ModeType type) {
  switch (type) {
    case ModeType::AllType: return "AllType";
    case ModeType::GameTypeOnly: return "GameTypeOnly";
  }
  return "AllType";
}

}  // namespace quorrel
