#pragma once
// A bundle of rewards that a task, a challenge or a rank pays: inventory items (named scratch
// cards, though any item id may appear), coins, and emoticon cards that each become one random
// emoticon of their rarity when the bundle is prepared as a final reward.
#include <cstdint>
#include <vector>

#include "common/Enums.h"
#include "economy/inventory/ItemInfo.h"

namespace quorrel {

struct ScratchCard {
  ItemId Id = 0;
  std::int32_t Amount = 0;
  friend bool operator==(const ScratchCard&, const ScratchCard&) = default;
};

struct EmoticonCard {
  RarityType Rarity = RarityType::Common;
  std::int32_t Amount = 0;
  friend bool operator==(const EmoticonCard&, const EmoticonCard&) = default;
};

struct ChallengeRewards {
  std::vector<ScratchCard> ScratchCards;
  std::int32_t Coins = 0;
  std::int32_t WinsRequired = 0;
  std::vector<EmoticonCard> EmoticonCards;
  friend bool operator==(const ChallengeRewards&, const ChallengeRewards&) = default;
};

}  // namespace quorrel
