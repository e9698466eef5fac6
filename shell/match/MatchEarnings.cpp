/*
 * Turns a match's points into cash, coins and experience. Each amount passes through WholePart, a
 * cap or a small fixed range, so none is negative or overflows.
 */
#include "shell/match/MatchEarnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorrel {

namespace {

// A multiplier that is not a positive number counts as none.
double ValidMultiplier(double multiplier) { return std::isfinite(multiplier) && multiplier > 0 ? multiplier : 1; }

// Clamped before the cast, because converting a double beyond the int32 range is undefined:
// 2147483647 points with a draw of 1.1 would exceed it.
std::int32_t WholePart(double value) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::floor(value), 0.0, kMax));
}

}  // namespace

MatchEarnings WinEarnings(std::int32_t points, double cashMultiplier, engine::RandomSource& random) {
  const auto draw = static_cast<double>(random.Range(0.9f, 1.1f));
  const std::int32_t cash = WholePart(draw * std::max(points, 0));
  const std::int32_t quotient = std::max(points, 0) / 20;
  const std::int32_t coins = quotient < 2 ? 1 : std::min(quotient, 10);
  return {.cash = WholePart(cash * ValidMultiplier(cashMultiplier)), .coins = coins};
}

MatchEarnings AdvertEarnings(const MatchEarnings& base, engine::RandomSource& random) {
  // Coins tell a win from a loss, since a win has at least 1 coin even when 0 points make its cash
  // 0.
  if (base.coins > 0) return {.cash = WholePart(5.0 * base.cash), .coins = WholePart(5.0 * base.coins)};
  const std::int32_t cash = 10 * random.Range(20, 40);
  return {.cash = cash, .coins = random.Range(10, 25)};
}

std::int32_t MatchExperience(std::int32_t points, double experienceMultiplier) {
  return WholePart(std::max(points, 0) * ValidMultiplier(experienceMultiplier));
}

}  // namespace quorrel
