#pragma once
// Shows one reward bundle as a row of cells (each item's picture and amount, the coins, each
// emoticon card in a frame of its rarity's colour, or each drawn emoticon) and collects it once.
// Its object holds an inactive "Cell" template with "Frame", "Icon", "Holder" and "Amount".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "progression/rewards/RewardPayout.h"

namespace quorrel {

class RewardElementUI : public engine::Cloneable<RewardElementUI> {
 public:
  static constexpr float kLoneEmoticonScale = 1.7f;

  void SetReward(const ChallengeRewards& bundle);
  // Takes the other element's bundle and draws its emoticons (see RewardPayout).
  void SetFinalReward(const RewardElementUI& other);
  void SetFinalReward(const ChallengeRewards& bundle);
  bool HasAnyRewardToCollect() const { return payout_.HasAnyRewardToCollect(); }
  bool CollectReward() { return payout_.CollectReward(); }
  const RewardPayout& Payout() const { return payout_; }
  // The cells shown, in order.
  std::vector<engine::GameObject*> Cells() const;

  RewardElementUI() = default;
  RewardElementUI(const RewardElementUI& other) : Cloneable(other) {}

 private:
  void Rebuild();
  engine::GameObject* AddCell(engine::GameObject& cellTemplate);

  RewardPayout payout_;
  std::vector<engine::Ref<engine::GameObject>> cells_;
};

}  // namespace quorrel
