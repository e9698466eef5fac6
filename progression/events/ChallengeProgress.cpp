/*
 * Adds up reward bundles and turns win counts into distances along a challenge's bar.
 * CalculateEarned picks the bundles already reached and hands them to SumRewards, while
 * RewardMarkPosition builds on BarStep. No state is kept between calls, so each result depends on
 * the arguments alone.
 */
#include "progression/events/ChallengeProgress.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace quorrel {

namespace {

// The sum is taken in 64 bits so that it cannot wrap, then held between 0 and the int32 maximum; a
// negative sum comes out as 0.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ChallengeRewards SumRewards(const std::vector<const ChallengeRewards*>& bundles) {
  ChallengeRewards total;
  for (const ChallengeRewards* bundle : bundles) {
    for (const ScratchCard& card : bundle->ScratchCards) {
      auto at = std::find_if(total.ScratchCards.begin(), total.ScratchCards.end(), [&](const ScratchCard& c) { return c.Id == card.Id; });
      // insert may move the list's storage, so the iterator it returns replaces the old one.
      if (at == total.ScratchCards.end()) at = total.ScratchCards.insert(total.ScratchCards.end(), {card.Id, 0});
      at->Amount = SaturatingAdd(at->Amount, card.Amount);
    }
    for (const EmoticonCard& card : bundle->EmoticonCards) {
      auto at = std::find_if(total.EmoticonCards.begin(), total.EmoticonCards.end(),
                             [&](const EmoticonCard& c) { return c.Rarity == card.Rarity; });
      if (at == total.EmoticonCards.end()) at = total.EmoticonCards.insert(total.EmoticonCards.end(), {card.Rarity, 0});
      at->Amount = SaturatingAdd(at->Amount, card.Amount);
    }
    total.Coins = SaturatingAdd(total.Coins, bundle->Coins);
  }
  return total;
}

ChallengeRewards CalculateEarned(const ChallengeInfo& info) {
  std::vector<const ChallengeRewards*> reached;
  for (const ChallengeRewards& reward : info.ProgressRewards) {
    // These pointers lead into info's own list, which outlives the sum made below.
    if (reward.WinsRequired <= info.Wins) reached.push_back(&reward);
  }
  return SumRewards(reached);
}

std::int32_t BarStep(const ChallengeInfo& info) { return kBarLength / std::max(info.TargetWin, 1); }

std::int32_t RewardMarkPosition(const ChallengeInfo& info, const ChallengeRewards& reward) {
  const std::int32_t position = reward.WinsRequired * BarStep(info);
  // With a target of 3 a step is 333, so the mark for 2 wins sits at 666 and the final one at 3 *
  // 333 - 70 = 929.
  return reward.WinsRequired == info.TargetWin ? position - kFinalMarkPullBack : position;
}

}  // namespace quorrel
