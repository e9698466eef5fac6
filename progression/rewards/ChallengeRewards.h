#pragma once
// A reward bundle: inventory items, coins and, for some challenges, emoticon cards that turn into
// random emoticons of their rarity when the final reward is prepared. Daily tasks pay one when
// collected; event challenges pass several on the way to their target.
#include <cstdint>
#include <vector>

#include "common/Enums.h"
#include "economy/inventory/ItemInfo.h"

namespace quorrel {

// Despite the name, any item of the catalogue may be given this way.
struct ScratchCard {
  ItemId Id = 0;
  std::int32_t Amount = 0;
  friend bool operator==(const ScratchCard&, const ScratchCard&) = default;
};

struct EmoticonCard {
  RarityType Rarity = RarityType::Special;
  std::int32_t Amount = 0;
  friend bool operator==(const EmoticonCard&, const EmoticonCard&) = default;
};

struct ChallengeRewards {
  std::vector<ScratchCard> ScratchCards;
  std::int32_t Coins = 0;
  std::int32_t WinsRequired = 0;  // challenge progress rewards only
  std::vector<EmoticonCard> EmoticonCards;
  friend bool operator==(const ChallengeRewards&, const ChallengeRewards&) = default;
};

// The bundles added up: items per id and emoticon cards per rarity, each in first-seen order, and
// the coins (saturating).
ChallengeRewards SumRewards(const std::vector<const ChallengeRewards*>& bundles);

}  // namespace quorrel
