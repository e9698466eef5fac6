#pragma once
// The draws the reward dispensers share: a rarity from a value and three bands, a random
// collectible of a rarity, and the occasional prize after a won match. Values come from the
// engine's ordinary random source.
#include <optional>

#include "common/Enums.h"
#include "economy/rewards/Prize.h"
#include "engine/core/RandomSource.h"

namespace quorrel {

struct RarityBands {
  float classified, rare, legendary;
};

// r up to the first band is Classified; past it, up to the second band Rare; anything more
// Legendary (the last band is never compared).
RarityType RarityFromProbability(float r, RarityBands bands);

// A random entry of that rarity from the collection, or from the next lower rarity when there is
// none (never an empty list); none when no rarity has an entry.
std::optional<Prize> DrawCollectible(PrizeKind kind, RarityType rarity);
// The collectible, or a room card when the collection has nothing to give.
Prize CollectibleOrRoomCard(PrizeKind kind, RarityType rarity);

// The game-winner's reward.
Prize DrawGameWinnerPrize(engine::RandomSource& random);
Prize GameWinnerPrizeFor(float v);

}  // namespace quorrel
