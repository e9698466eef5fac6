#pragma once
// What one displayed reward bundle pays, and the paying itself, exactly once: the items go to the
// inventory, the drawn emoticons to the player's collection, the coins to the wallet.
#include <cstdint>
#include <vector>

#include "progression/rewards/ChallengeRewards.h"

namespace quorrel {

class RewardPayout {
 public:
  // The bundle as it is shown; emoticon cards stay cards (nothing is drawn).
  void SetReward(const ChallengeRewards& bundle);
  // The bundle's items and coins, and one emoticon drawn for every unit of its emoticon cards.
  void SetFinalReward(const ChallengeRewards& bundle);

  bool HasAnyRewardToCollect() const;
  // Pays what is held; false (and nothing paid) when it was paid before.
  bool CollectReward();
  bool IsCollected() const { return collected_; }

  const ChallengeRewards& Reward() const { return reward_; }
  const std::vector<std::int32_t>& DrawnEmoticons() const { return drawn_; }

 private:
  ChallengeRewards reward_;
  std::vector<std::int32_t> drawn_;
  bool collected_ = false;
};

}  // namespace quorrel
