#pragma once
// The ten fixed challenges in three lists: "Common" 0-3, "Special" 4-6, "Live" 7-9.
#include <cstdint>
#include <span>

#include "progression/events/ChallengeInfo.h"

namespace quorrel {

inline constexpr std::int32_t kChallengeCount = 10;
inline constexpr std::int32_t kFreeChallengeId = 0;
inline constexpr std::int32_t kFreeChallengeFee = 200;  // once the free join is used

// The catalogue entry with no progress; none for an id outside 0-9. Challenge 0's fee is the
// paid one.
const ChallengeInfo* CatalogueChallenge(std::int32_t id);

std::span<const std::int32_t> NormalChallengeIds();
std::span<const std::int32_t> SpecialChallengeIds();
std::span<const std::int32_t> LiveChallengeIds();

}  // namespace quorrel
