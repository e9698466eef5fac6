#pragma once
// Shows a reward bundle as a row of cells and pays it. The element's children, found by name:
// "Cells" (where the cells go), "Cell" (the hidden cell to copy, with "Picture", "Holder", "Frame"
// and "Amount" in it) and "Coins" (the coins cell, with "Amount"). Place it from the template
// kTemplatePath wherever a bundle is shown.
//
// Collecting pays in memory, once per bundle set; the caller marks its task or challenge
// collected and saves once, so the payout and the mark land together.
#include <cstdint>
#include <vector>

#include "economy/rewards/ChallengeRewards.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace quorrel {

class RewardElementUI : public engine::Cloneable<RewardElementUI> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/RewardElement";
  static constexpr float kLoneEmoticonScale = 1.7f;

  // Places a new element under parent; none when the template cannot be placed (logged).
  static RewardElementUI* Create(engine::GameObject& parent);
  static void RegisterComponents();

  void SetReward(const std::vector<ScratchCard>& scratchCards, std::int32_t coins,
                 const std::vector<EmoticonCard>& emoticonCards);
  // The other bundle's items and coins, with each emoticon card drawn as one emoticon of its rarity.
  void SetFinalReward(const ChallengeRewards& other);
  bool HasAnyRewardToCollect() const;
  // Pays the items, the drawn emoticons and the coins; false, paying nothing, when already paid.
  bool CollectReward();

  const std::vector<std::int32_t>& DrawnEmoticons() const { return drawnEmoticons_; }

  RewardElementUI() = default;
  RewardElementUI(const RewardElementUI& other) : Cloneable(other) {}

 private:
  void ClearCells();
  engine::GameObject* AddCell();

  std::vector<ScratchCard> scratchCards_;
  std::int32_t coins_ = 0;
  std::vector<EmoticonCard> emoticonCards_;
  std::vector<std::int32_t> drawnEmoticons_;
  std::vector<engine::Ref<engine::GameObject>> cells_;
  bool collected_ = false;
};

}  // namespace quorrel
