#pragma once
// What a rank on a finished board earns: scratch cards (legendary, golden, silver, in that order)
// and coins. The same table fills the rows of the screens and pays the reward popup.
#include <cstdint>
#include <utility>
#include <vector>

#include "economy/inventory/ItemInfo.h"
#include "common/Enums.h"

namespace quorrel {

struct LeaderboardReward {
  std::vector<std::pair<ItemId, std::int32_t>> items;  // L, G, S; only those with a count
  std::int32_t coins = 0;

  bool IsEmpty() const { return items.empty() && coins == 0; }
};

// Nothing for a rank below 1 or above the board size.
LeaderboardReward RewardFor(std::int32_t rank, LeaderboardType board, std::int32_t maxPlayers);

// Adds the items to the inventory and credits the coins; saving is left to the next profile save.
void CollectReward(const LeaderboardReward& reward);

}  // namespace quorrel
