#pragma once
// What a challenge's progress amounts to: the rewards earned so far and where its marks sit on
// the challenge screen's bar.
#include <cstdint>
#include <vector>

#include "progression/events/ChallengeInfo.h"

namespace quorrel {

inline constexpr std::int32_t kBarLength = 1000;
inline constexpr std::int32_t kFinalMarkPullBack = 70;

// The bundles added up: items per id and emoticon cards per rarity, each in first-seen order, and
// the coins (saturating).
ChallengeRewards SumRewards(const std::vector<const ChallengeRewards*>& bundles);
// The progress rewards reached by the wins, added up.
ChallengeRewards CalculateEarned(const ChallengeInfo& info);
// Units between two win marks: 1000 / target, whole.
std::int32_t BarStep(const ChallengeInfo& info);
// Where a progress reward's mark sits from the bar's start; the final one is pulled back so it
// stays on the bar.
std::int32_t RewardMarkPosition(const ChallengeInfo& info, const ChallengeRewards& reward);

}  // namespace quorrel
