/*
 * Turns a reward bundle into concrete payments and hands them out. SetReward or SetFinalReward
 * loads the state first, then CollectReward pays from it. Both setters start from a fresh copy of
 * the bundle and clear the paid mark, so one object can serve several bundles in turn. Emoticon
 * cards become ids in drawn_ or room cards at loading time, so what is paid is already fixed when
 * it is shown.
 */
#include "progression/rewards/RewardPayout.h"

#include <string>

#include "collections/handlers/EmoticonsHandler.h"
#include "common/AnalyticsController.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

// An emoticon of the rarity, else of the next lower one; none when the catalogue has nothing at
// or below it.
const EmoticonInfo* DrawEmoticon(const EmoticonsHandler& emoticons, RarityType rarity) {
  // Rarity 2 tries 2, 1, then 0; a negative rarity skips the loop and gives null.
  for (int r = static_cast<int>(rarity); r >= 0; --r) {
    if (const EmoticonInfo* drawn = emoticons.GetRandomReward(static_cast<RarityType>(r))) return drawn;
  }
  return nullptr;
}

}  // namespace

void RewardPayout::SetReward(const ChallengeRewards& bundle) {
  reward_ = bundle;
  drawn_.clear();
  collected_ = false;
}

void RewardPayout::SetFinalReward(const ChallengeRewards& bundle) {
  SetReward(bundle);
  // The loop below reads the cards from bundle, because the copy in reward_ is emptied here: each
  // unit ends up as a drawn id or a room card instead.
  reward_.EmoticonCards.clear();
  const EmoticonsHandler* emoticons = EmoticonsHandler::Instance();
  for (const EmoticonCard& card : bundle.EmoticonCards) {
    // Each unit is a separate draw, so an Amount of 3 makes three draws and an Amount of 0 or less
    // makes none.
    for (std::int32_t unit = 0; unit < card.Amount; ++unit) {
      const EmoticonInfo* drawn = emoticons ? DrawEmoticon(*emoticons, card.Rarity) : nullptr;
      if (drawn) {
        drawn_.push_back(drawn->id);
      } else {
        // Never nothing for a unit that was earned: a room card stands in.
        engine::DeviceLog().Warning("Reward: no emoticon to draw for a card; a room card is given instead");
        reward_.ScratchCards.push_back({InventoryHandler::C_Room, 1});
      }
    }
  }
}

bool RewardPayout::HasAnyRewardToCollect() const {
  return reward_.Coins > 0 || !reward_.ScratchCards.empty() || !reward_.EmoticonCards.empty() || !drawn_.empty();
}

bool RewardPayout::CollectReward() {
  if (collected_) return false;
  // Marked before the payments, so a call that comes back in while one of them runs pays nothing.
  collected_ = true;
  if (InventoryHandler* inventory = InventoryHandler::Instance()) {
    for (const ScratchCard& card : reward_.ScratchCards) {
      if (!inventory->PurchaseItem(card.Id, card.Amount)) {
        engine::DeviceLog().Warning("Reward: item " + ItemIdText(card.Id) + " x" + std::to_string(card.Amount) + " not added");
      }
    }
  } else if (!reward_.ScratchCards.empty()) {
    engine::DeviceLog().Error("Reward: no inventory, items not given");
  }
  if (EmoticonsHandler* emoticons = EmoticonsHandler::Instance()) {
    for (const std::int32_t id : drawn_) {
      emoticons->PurchaseEmoticon(id);
      AnalyticsController::LogEvent("EmoticonRewarded_" + std::to_string(id));
    }
  }
  if (reward_.Coins > 0) (void)Global::CreditCurrency(CurrencyType::Coins, reward_.Coins);
  return true;
}

}  // namespace quorrel
