/*
 * Fills a seven-card screen from the bonus cycle and lets the player collect today's card. Awake
 * writes the parts that do not change, namely titles, rewards and pictures; TodayReward writes
 * what depends on stored state and runs again after each press of Collect. DailyRewards decides
 * whether anything is paid, so the screen only repaints from its answers.
 */
#include "economy/bonuses/screens/DailyBonusUI.h"

#include <string>

#include "common/StringFormatMethods.h"
#include "economy/bonuses/DailyRewards.h"
#include "economy/bonuses/screens/CollectCaption.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/ScreenParts.h"
#include "economy/wheel/SpinWheelUI.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// Indices count from 0 but the template's nodes from 1: index 0 is "Panel/Days/Day1".
std::string DayPath(std::int32_t index) { return "Panel/Days/Day" + std::to_string(index + 1); }

// "1,000 Cash", "500 Coins + Legendary", ...
std::string RewardLine(const DailyBonusReward& reward) {
  std::string line;
  // Puts a line break before each part except the first, so a reward of one part stays on one
  // line.
  const auto add = [&line](const std::string& part) { line += (line.empty() ? "" : "\n") + part; };
  if (reward.cash > 0) add(StringFormatMethods::CommaFormatted(reward.cash) + " Cash");
  if (reward.coins > 0) add(StringFormatMethods::CommaFormatted(reward.coins) + " Coins");
  const InventoryHandler* inventory = InventoryHandler::Instance();
  for (ItemId card : reward.cards) {
    const ItemInfo* item = inventory ? inventory->GetItem(card) : nullptr;
    std::string name = item ? item->name : ItemIdText(card);
    // Eight characters are the leading space and the word, so the space before "Card" remains. A
    // name without the word is left as it is.
    if (const auto scratch = name.find(" Scratch"); scratch != std::string::npos) name.erase(scratch, 8);  // "Golden Card"
    add(name);
  }
  return line;
}

std::string RewardPicture(const DailyBonusReward& reward) {
  // Cards win over money, and the last card stands for the rest: the final day, silver, golden and
  // legendary, shows the legendary picture. Without a catalogue entry the choice falls back to
  // coins or cash.
  if (!reward.cards.empty()) {
    const InventoryHandler* inventory = InventoryHandler::Instance();
    const ItemInfo* item = inventory ? inventory->GetItem(reward.cards.back()) : nullptr;
    if (item) return item->sprite;
  }
  return reward.coins > 0 ? "UI/Coin" : "UI/Cash";
}

}  // namespace

DailyBonusUI* DailyBonusUI::ShowUI() {
  engine::TemplateComponents::Register<DailyBonusUI>("DailyBonusUI");
  return CreateScreen(kTemplatePath);
}

void DailyBonusUI::Awake() {
  FadingUI<DailyBonusUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  for (std::int32_t i = 0; i < DailyRewards::kCycleDays; ++i) {
    const DailyBonusReward& reward = DailyRewards::BonusCycle()[static_cast<std::size_t>(i)];
    SetText(root, DayPath(i) + "/Title", "DAY " + std::to_string(i + 1));
    SetText(root, DayPath(i) + "/Reward", RewardLine(reward));
    SetSprite(root, DayPath(i) + "/Picture", RewardPicture(reward));
  }
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
  TodayReward();
}

void DailyBonusUI::Start() {
  // Without a screen manager nothing else here would make the screen visible, so it sets itself
  // fully opaque.
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void DailyBonusUI::TodayReward() {
  engine::GameObject& root = gameObject();
  for (std::int32_t i = 0; i < DailyRewards::kCycleDays; ++i) {
    const CollectButton state = DailyRewards::BonusButton(i);
    SetText(root, DayPath(i) + "/Collect/Caption", CollectCaption(state));
    SetInteractable(root, DayPath(i) + "/Collect", state == CollectButton::Collect);
    SetSprite(root, DayPath(i) + "/Collect", state == CollectButton::Collect ? "UI/Button_Green" : "UI/Button_Grey");
    if (engine::GameObject* today = root.Find(DayPath(i) + "/Today")) {
      // With no day armed the index is -1, which matches no card, so no marker is shown.
      today->SetActive(i == DailyRewards::TodayBonusDay());
    }
  }
}

void DailyBonusUI::OnButton(engine::GameObject& control) {
  if (control.Name() == "Collect") {
    DailyRewards::CollectBonus();  // pays only today's, and only once
    // Repaints even when nothing was paid, since another open screen may have collected the day
    // already.
    TodayReward();
  } else if (control.Name() == "Close") {
    RemoveScreen(*this);
    if (DailyRewards::IsFreeSpinAvailable()) SpinWheelUI::ShowUI();
  }
}

}  // namespace quorrel
