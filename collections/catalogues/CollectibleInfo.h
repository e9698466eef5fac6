#pragma once
// The authored entries of the six collectible kinds. Every kind has an id, a currency and a cost;
// the rest differs by kind. Pictures and animations are resource paths under the asset directory.
#include <cstdint>
#include <string>

#include "common/Enums.h"

namespace quorrel {

struct EmoticonInfo {
  std::int32_t id = 0;
  std::string animation;  // an animation data file (engine/animation)
  float offsetY = 0;      // raised by this much when shown
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
  RarityType rarity = RarityType::Common;
};

struct ChatMessageInfo {
  std::int32_t id = 0;
  std::string message;
  bool isEarneable = false;  // only a reward gives it
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
};

struct DeckBackInfo {
  std::int32_t id = 0;
  std::string sprite;
  bool isEarneable = false;
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
};

// The id is the index in its price list; the list sets currency and isEarneable.
struct ProfileAvatarInfo {
  std::int32_t id = 0;
  std::string sprite;
  bool isEarneable = false;
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
};

struct AvatarFrameInfo {
  std::int32_t id = 0;
  std::string sprite;
  std::string material;  // a tint the frame is drawn with, "#RRGGBB"; empty for none
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
};

// id is a ThemeType value.
struct ThemeInfo {
  std::int32_t id = 0;
  std::string sprite;
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
};

}  // namespace quorrel
