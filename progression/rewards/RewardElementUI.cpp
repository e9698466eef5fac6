/*
 * Draws a reward bundle as a row of cells cloned from a template. Both setters first hand the
 * bundle to payout_ and then call Rebuild, which reads everything back from there, so the cells
 * match what collecting will use. A rebuild discards the old cells and adds items, coins, emoticon
 * cards and drawn emoticons in that order. Missing child objects or components are skipped.
 */
#include "progression/rewards/RewardElementUI.h"

#include <string>

#include "collections/catalogues/RarityColors.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "common/StringFormatMethods.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/screens/ScreenBase.h"

namespace quorrel {

namespace {

void SetAmount(engine::GameObject& cell, const std::string& text) {
  if (engine::GameObject* amount = cell.Find("Amount")) {
    if (auto* label = amount->GetComponent<engine::Text>()) label->text = text;
  }
}

// An empty sprite name hides the icon, which is how unknown items and drawn emoticons go without
// one.
void SetIcon(engine::GameObject& cell, const std::string& sprite) {
  if (engine::GameObject* icon = cell.Find("Icon")) {
    icon->SetActive(!sprite.empty());
    if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = sprite;
  }
}

// A null tint hides the frame and leaves its colour as it was.
void SetFrame(engine::GameObject& cell, const engine::Color* tint) {
  if (engine::GameObject* frame = cell.Find("Frame")) {
    frame->SetActive(tint != nullptr);
    if (auto* image = frame->GetComponent<engine::Image>(); image && tint) image->color = *tint;
  }
}

}  // namespace

void RewardElementUI::SetReward(const ChallengeRewards& bundle) {
  payout_.SetReward(bundle);
  Rebuild();
}

void RewardElementUI::SetFinalReward(const RewardElementUI& other) { SetFinalReward(other.payout_.Reward()); }

void RewardElementUI::SetFinalReward(const ChallengeRewards& bundle) {
  payout_.SetFinalReward(bundle);
  Rebuild();
}

std::vector<engine::GameObject*> RewardElementUI::Cells() const {
  std::vector<engine::GameObject*> shown;
  for (const auto& cell : cells_) {
    if (engine::GameObject* object = cell.get()) shown.push_back(object);
  }
  return shown;
}

// Frame and holder start hidden, so item and coin cells need not touch them; icon and amount are
// left to the caller.
engine::GameObject* RewardElementUI::AddCell(engine::GameObject& cellTemplate) {
  engine::GameObject& cell = ScreenBase::GetClonedSibling(cellTemplate);
  cells_.emplace_back(&cell);
  SetFrame(cell, nullptr);
  if (engine::GameObject* holder = cell.Find("Holder")) holder->SetActive(false);
  return &cell;
}

void RewardElementUI::Rebuild() {
  for (const auto& cell : cells_) {
    if (engine::GameObject* object = cell.get()) object->GetWorld().Destroy(object);
  }
  // Cleared before the template check, so a missing template leaves an empty row and not
  // references to destroyed cells.
  cells_.clear();
  engine::GameObject* cellTemplate = gameObject().Find("Cell");
  if (!cellTemplate) {
    engine::DeviceLog().Error("Reward element " + gameObject().Name() + ": no Cell template");
    return;
  }
  const ChallengeRewards& reward = payout_.Reward();
  const InventoryHandler* inventory = InventoryHandler::Instance();
  for (const ScratchCard& card : reward.ScratchCards) {
    engine::GameObject* cell = AddCell(*cellTemplate);
    // An item that cannot be found still gets a cell with its amount, just without a picture.
    const ItemInfo* item = inventory ? inventory->GetItem(card.Id) : nullptr;
    SetIcon(*cell, item ? item->sprite : "");
    SetAmount(*cell, "x" + std::to_string(card.Amount));
  }
  if (reward.Coins > 0) {
    engine::GameObject* cell = AddCell(*cellTemplate);
    SetIcon(*cell, "UI/Coin");
    SetAmount(*cell, StringFormatMethods::CommaFormatted(reward.Coins));
  }
  // Emoticon cards are enlarged to 1.7 when nothing else shares the bundle, such as three Special
  // cards without coins or items.
  const bool onlyEmoticons = reward.Coins <= 0 && reward.ScratchCards.empty();
  for (const EmoticonCard& card : reward.EmoticonCards) {
    engine::GameObject* cell = AddCell(*cellTemplate);
    const engine::Color tint = RarityColor(card.Rarity);
    SetFrame(*cell, &tint);
    SetIcon(*cell, "UI/Star");
    SetAmount(*cell, "x" + std::to_string(card.Amount));
    if (onlyEmoticons) cell->Rect().localScale = {kLoneEmoticonScale, kLoneEmoticonScale, 1};
  }
  const EmoticonsHandler* emoticons = EmoticonsHandler::Instance();
  for (const std::int32_t id : payout_.DrawnEmoticons()) {
    engine::GameObject* cell = AddCell(*cellTemplate);
    const EmoticonInfo* info = emoticons ? emoticons->GetEmoticon(id) : nullptr;
    // An unknown emoticon keeps its cell, in the Special colour and with the holder hidden.
    const engine::Color tint = RarityColor(info ? info->rarity : RarityType::Special);
    SetFrame(*cell, &tint);
    SetIcon(*cell, "");
    SetAmount(*cell, "");
    engine::GameObject* holder = cell->Find("Holder");
    if (holder && info) {
      holder->SetActive(true);
      auto* animation = holder->GetComponent<engine::SkeletonAnimation>();
      // Reuses the template's animation component if it has one, so a second is not added.
      if (!animation) animation = &holder->AddComponent<engine::SkeletonAnimation>();
      (void)animation->Play(info->animation);
    }
  }
}

}  // namespace quorrel
