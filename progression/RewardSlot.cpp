/*
 * Finds or creates the reward element of a slot, then fills it from a bundle; an element already
 * in the slot is reused unscaled.
 */
#include "progression/RewardSlot.h"

#include <algorithm>

#include "economy/rewards/RewardElementUI.h"
#include "engine/core/GameObject.h"

namespace quorrel {

RewardElementUI* RewardElementIn(engine::GameObject& slot) {
  if (auto* placed = slot.GetComponentInChildren<RewardElementUI>()) return placed;
  RewardElementUI* element = RewardElementUI::Create(slot);
  if (!element) return nullptr;
  const engine::Vec2 room = slot.Rect().sizeDelta;
  const engine::Vec2 size = element->gameObject().Rect().sizeDelta;
  // The tighter side decides, and 1 caps it so nothing is enlarged: a 400x100 element in a 200x100
  // slot gets 0.5. The inner max avoids dividing by zero.
  const float scale = std::min({1.0f, room.x / std::max(size.x, 1.0f), room.y / std::max(size.y, 1.0f)});
  element->gameObject().Rect().localScale = {scale, scale, 1};
  return element;
}

void ShowBundle(RewardElementUI& element, const ChallengeRewards& bundle) {
  element.SetReward(bundle.ScratchCards, bundle.Coins, bundle.EmoticonCards);
}

}  // namespace quorrel
