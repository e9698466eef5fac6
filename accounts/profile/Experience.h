#pragma once
// Levels and experience. The target of level L is L x 1000; the level goes up while the
// experience exceeds the target, so a stored experience lies from 0 to the target inclusive.
#include <cstdint>

namespace quorrel {

// The highest level whose target still fits a 32-bit experience value.
inline constexpr std::int32_t kMaxLevel = INT32_MAX / 1000;

std::int32_t GetTargetExp(std::int32_t level);
float GetExpFill(std::int32_t exp, std::int32_t level);

// What one gain of experience did: computed once, stored, and replayed by whoever shows it.
struct ExperienceGain {
  std::int32_t oldLevel = 1;
  std::int32_t oldExp = 0;
  std::int32_t points = 0;
  std::int32_t level = 1;
  std::int32_t exp = 0;
  std::int32_t levelsGained = 0;
  friend bool operator==(const ExperienceGain&, const ExperienceGain&) = default;
};

// Adds points (none below 0) to the experience of a level and levels up while the experience
// exceeds the target. At kMaxLevel the experience stops at the target.
ExperienceGain AddExperience(std::int32_t level, std::int32_t exp, std::int32_t points);

}  // namespace quorrel
