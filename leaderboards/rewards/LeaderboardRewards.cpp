/*
 * Works out what a finished rank earns and pays it out. RewardFor picks a column by board type and
 * a row by rank band, then turns the row into a list of scratch cards plus coins. CollectReward
 * hands that list to the inventory and the coins to the wallet. The tables are constant, so the
 * same rank, board and size give the same reward whether it is shown or paid.
 */
#include "leaderboards/rewards/LeaderboardRewards.h"

#include <array>

#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"

namespace quorrel {

namespace {

struct Band {
  std::int32_t legendary, golden, silver, coins;
};

// Rows: ranks 1, 2, 3, 4-10, 11-25, 26 to the board size.
using Column = std::array<Band, 6>;

constexpr Column kDaily = {{{2, 0, 2, 500}, {1, 0, 1, 200}, {0, 1, 0, 150}, {0, 0, 1, 100}, {0, 0, 0, 50}, {0, 0, 0, 25}}};
constexpr Column kWeekly = {{{5, 5, 5, 5000}, {0, 5, 5, 2000}, {0, 2, 2, 1000}, {0, 0, 1, 500}, {0, 0, 0, 300}, {0, 0, 0, 100}}};
constexpr Column kDailyOther = {{{1, 0, 1, 300}, {0, 1, 1, 150}, {0, 1, 0, 100}, {0, 0, 1, 50}, {0, 0, 0, 25}, {0, 0, 0, 25}}};
constexpr Column kVip = {
    {{10, 10, 10, 10000}, {5, 5, 5, 5000}, {0, 5, 5, 2000}, {0, 2, 2, 1000}, {0, 0, 1, 500}, {0, 0, 0, 300}}};
constexpr Column kWeeklyOther = {{{3, 3, 3, 3000}, {0, 3, 3, 1000}, {0, 1, 1, 500}, {0, 0, 1, 200}, {0, 0, 0, 100}, {0, 0, 0, 50}}};

// Board types not named here share the last column, so a new daily type needs its own case or it
// pays weekly amounts.
const Column& ColumnOf(LeaderboardType board) {
  switch (board) {
    case LeaderboardType::Daily: return kDaily;
    case LeaderboardType::Weekly: return kWeekly;
    case LeaderboardType::DailySingle:
    case LeaderboardType::DailyPrivate: return kDailyOther;
    case LeaderboardType::Vip: return kVip;
    default: return kWeeklyOther;
  }
}

// Needs a rank of at least 1, which RewardFor checks first; 0 would wrap to a huge index. Rank 3
// gives row 2, rank 10 row 3, rank 11 row 4 and rank 26 row 5.
std::size_t BandOf(std::int32_t rank) {
  if (rank <= 3) return static_cast<std::size_t>(rank - 1);
  if (rank <= 10) return 3;
  if (rank <= 25) return 4;
  return 5;
}

}  // namespace

LeaderboardReward RewardFor(std::int32_t rank, LeaderboardType board, std::int32_t maxPlayers) {
  if (rank < 1 || rank > maxPlayers) return {};
  // Rank 7 on the weekly board reads row 3, {0, 0, 1, 500}: one silver card and 500 coins.
  const Band& band = ColumnOf(board)[BandOf(rank)];
  LeaderboardReward reward{.items = {}, .coins = band.coins};
  for (const auto& [id, count] : {std::pair{InventoryHandler::C_LegendaryScratch, band.legendary},
                                  std::pair{InventoryHandler::C_GoldenScratch, band.golden},
                                  std::pair{InventoryHandler::C_SilverScratch, band.silver}}) {
    if (count > 0) reward.items.emplace_back(id, count);
  }
  return reward;
}

// Keeps no record of what was paid, so a second call pays again; the caller must guard against
// that.
void CollectReward(const LeaderboardReward& reward) {
  if (InventoryHandler* inventory = InventoryHandler::Instance()) {
    for (const auto& [id, count] : reward.items) inventory->PurchaseItem(id, count);
  }
  if (reward.coins > 0) Global::CreditCurrency(CurrencyType::Coins, reward.coins);
}

}  // namespace quorrel
