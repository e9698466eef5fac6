#include "progression/events/ChallengeProgress.h"

#include <algorithm>
#include <vector>

namespace quorrel {

ChallengeRewards CalculateEarned(const ChallengeInfo& info) {
  std::vector<const ChallengeRewards*> reached;
  for (const ChallengeRewards& reward : info.ProgressRewards) {
    if (reward.WinsRequired <= info.Wins) reached.push_back(&reward);
  }
  return SumRewards(reached);
}

std::int32_t BarStep(const ChallengeInfo& info) { return kBarLength / std::max(info.TargetWin, 1); }

std::int32_t RewardMarkPosition(const ChallengeInfo& info, const ChallengeRewards& reward) {
  const std::int32_t position = reward.WinsRequired * BarStep(info);
  return reward.WinsRequired == info.TargetWin ? position - kFinalMarkPullBack : position;
}

}  // namespace quorrel
