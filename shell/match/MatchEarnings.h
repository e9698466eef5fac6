#pragma once
// What a match pays on the game-over screen: the base earnings of a win, the extra of a watched
// advert, and the experience added. Draws come from the engine's ordinary random source.
#include <cstdint>

#include "engine/core/RandomSource.h"

namespace quorrel {

struct MatchEarnings {
  std::int32_t cash = 0;
  std::int32_t coins = 0;
  friend bool operator==(const MatchEarnings&, const MatchEarnings&) = default;
};

// Paid twice over on the screen.
inline constexpr std::int32_t kWinEarningsFactor = 2;

// Cash: points times a draw from 0.9 to 1.1, fraction dropped, then times the cash multiplier
// (fraction dropped). Coins: points / 20, but 1 below 2 and at most 10.
MatchEarnings WinEarnings(std::int32_t points, double cashMultiplier, engine::RandomSource& random);
// After a win, five times the base earnings; after a loss (no base earnings), 10 x 20..39 cash and
// 10..24 coins.
MatchEarnings AdvertEarnings(const MatchEarnings& base, engine::RandomSource& random);
// Points times the experience multiplier, fraction dropped; none below 0.
std::int32_t MatchExperience(std::int32_t points, double experienceMultiplier);

}  // namespace quorrel
