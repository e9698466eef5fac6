/*
 * Works out level targets, the fill ratio and the outcome of a gain, clamping levels into 1 to
 * kMaxLevel first. It keeps no state; the caller stores the result.
 */
#include "accounts/profile/Experience.h"

#include <algorithm>

namespace quorrel {

namespace {
constexpr std::int64_t kExpPerLevel = 1000;
std::int32_t ValidLevel(std::int32_t level) { return std::clamp(level, 1, kMaxLevel); }
}  // namespace

std::int32_t GetTargetExp(std::int32_t level) { return static_cast<std::int32_t>(ValidLevel(level) * kExpPerLevel); }

float GetExpFill(std::int32_t exp, std::int32_t level) {
  return static_cast<float>(static_cast<double>(exp) / static_cast<double>(GetTargetExp(level)));
}

ExperienceGain AddExperience(std::int32_t level, std::int32_t exp, std::int32_t points) {
  ExperienceGain gain{.oldLevel = level, .oldExp = exp, .points = std::max(points, 0)};
  std::int32_t current = ValidLevel(level);
  // The sum is 64-bit, so two large 32-bit values cannot overflow it.
  std::int64_t total = std::max<std::int64_t>(exp, 0) + gain.points;
  // Level 1 with 900 and 2200 points: 3100 exceeds 1000, leaving 2100; that exceeds 2000, leaving
  // 100 at level 3.
  while (current < kMaxLevel && total > current * kExpPerLevel) {
    total -= current * kExpPerLevel;
    ++current;
  }
  gain.level = current;
  gain.exp = static_cast<std::int32_t>(std::min<std::int64_t>(total, GetTargetExp(current)));
  gain.levelsGained = current - ValidLevel(level);
  return gain;
}

}  // namespace quorrel
