/*
 * Shows the fixed daily gift and its single collect button. Awake fills in the cards and amounts
 * once from the gift table and ends with Refresh, which derives the button's caption, colour and
 * whether it can be pressed from the stored gift state. Pressing Collect goes through DailyRewards
 * and then refreshes, so the button follows the stored state and not the press.
 */
#include "economy/bonuses/screens/DailyGiftUI.h"

#include <string>

#include "common/StringFormatMethods.h"
#include "economy/EconomyHooks.h"
#include "economy/bonuses/DailyRewards.h"
#include "economy/bonuses/screens/CollectCaption.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

DailyGiftUI* DailyGiftUI::ShowUI() {
  engine::TemplateComponents::Register<DailyGiftUI>("DailyGiftUI");
  // Returns the screen already showing instead of stacking a second one. A closed or destroyed
  // instance does not count, and a new one is made.
  if (DailyGiftUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  return CreateScreen(kTemplatePath);
}

void DailyGiftUI::Awake() {
  FadingUI<DailyGiftUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  const DailyBonusReward& gift = DailyRewards::Gift();
  const InventoryHandler* inventory = InventoryHandler::Instance();
  for (std::size_t i = 0; i < gift.cards.size(); ++i) {
    const ItemInfo* item = inventory ? inventory->GetItem(gift.cards[i]) : nullptr;
    // The template's cells count from 1, so the gift's three cards fill Card1 to Card3 in table
    // order, legendary first.
    const std::string cell = "Panel/Items/Card" + std::to_string(i + 1);
    SetSprite(root, cell + "/Picture", item ? item->sprite : "");
    // A card missing from the catalogue still gets a label, its id as text.
    SetText(root, cell + "/Name", item ? item->name : ItemIdText(gift.cards[i]));
  }
  SetText(root, "Panel/Items/Coins/Amount", StringFormatMethods::CommaFormatted(gift.coins));
  SetText(root, "Panel/Items/Cash/Amount", StringFormatMethods::CommaFormatted(gift.cash));
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
  Refresh();
}

void DailyGiftUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void DailyGiftUI::Refresh() {
  const CollectButton state = DailyRewards::GiftButton();
  SetText(gameObject(), "Panel/Collect/Caption", CollectCaption(state));
  SetInteractable(gameObject(), "Panel/Collect", state == CollectButton::Collect);
  SetSprite(gameObject(), "Panel/Collect", state == CollectButton::Collect ? "UI/Button_Green" : "UI/Button_Grey");
}

void DailyGiftUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Collect") {
    DailyRewards::CollectGift();  // pays only an available gift
    // Runs whether or not the gift was paid, so a button that was out of date corrects itself.
    Refresh();
  } else if (name == "Leaderboard") {
    EconomyHooks::OpenScreen("Leaderboard");
  } else if (name == "Close") {
    RemoveScreen(*this);
  }
}

}  // namespace quorrel
