/*
 * Shows one owed prize in a popup and pays it when the player closes it. The popup holds just a
 * ticket number; the prize itself stays in PendingRewards and is looked up once to fill the panel
 * and again to pay. Collect pays and destroys the popup, and OnDestroy reports the ticket to
 * RewardPopups however the popup went.
 */
#include "economy/rewards/RewardPopupUI.h"

#include <algorithm>

#include "collections/stores/CollectionStoreUI.h"
#include "collections/stores/StoreCells.h"
#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/rewards/RewardPopups.h"
#include "economy/rewards/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/Text.h"
#include "shell/screens/ScreenManager.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// Makes an item name fit for an event name: "Gold Card" becomes "GoldCard".
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

void RewardPopupUI::RegisterComponents() {
  RegisterStoreComponents();  // the collectible cell's looks
  engine::TemplateComponents::Register<RewardPopupUI>("RewardPopupUI");
}

RewardPopupUI* RewardPopupUI::ShowUI(std::int64_t ticket) {
  RegisterComponents();
  RewardPopupUI* popup = CreateScreen(kTemplatePath);
  if (!popup) return nullptr;
  // A ticket that is not owed gives no popup. ticket_ is still 0 then, so destroying the screen
  // does not report a closed ticket.
  if (!popup->SetTicket(ticket)) {
    popup->gameObject().GetWorld().Destroy(&popup->gameObject());
    return nullptr;
  }
  return popup;
}

void RewardPopupUI::Awake() {
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  canvasGroup_ = root.GetComponent<engine::CanvasGroup>();
  if (!canvasGroup_) canvasGroup_ = &root.AddComponent<engine::CanvasGroup>();
  // Starts invisible; the fade begun in Start brings it up to 1.
  canvasGroup_->alpha = 0;
  engine::BindButtons(
      root,
      [this](engine::GameObject& control) {
        if (control.Name() == "Close") Collect();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void RewardPopupUI::Start() {
  SoundController::PlaySound("ItemDrop");
  if (engine::GameObject* panel = gameObject().Find("Panel")) {
    engine::TweenOptions options;
    options.scale = engine::Vec3{0, 0, 1};
    options.time = kScaleSeconds;
    options.easetype = engine::EaseType::EaseOutExpo;
    // Lets the panel grow even while game time is slowed or stopped.
    options.ignoretimescale = true;
    (void)engine::Tween::ScaleFrom(*panel, std::move(options));
  }
  StartRoutine(ScreenManager::FadeScreen(canvasGroup_, 0, 1));
}

bool RewardPopupUI::SetTicket(std::int64_t ticket) {
  const auto owed = PendingRewards::Find(ticket);
  if (!owed) return false;
  // Stored only once the prize is found, which keeps 0 meaning that no ticket was set.
  ticket_ = ticket;
  engine::GameObject& root = gameObject();
  const Prize& prize = owed->prize;
  SetText(root, "Panel/Description", owed->description);
  // PrizeLook gives none for currency and items, so a prize turns on at most one of the three
  // panels below.
  const auto look = PrizeLook(prize);
  engine::GameObject* collectible = root.Find("Panel/Collectible");
  engine::GameObject* item = root.Find("Panel/InventoryItem");
  engine::GameObject* currency = root.Find("Panel/CurrencyObject");
  if (collectible) collectible->SetActive(look.has_value());
  if (item) item->SetActive(prize.kind == PrizeKind::Item);
  if (currency) currency->SetActive(prize.kind == PrizeKind::Currency);
  if (look && collectible) ShowEntryLook(*collectible, *look);
  if (prize.kind == PrizeKind::Item) {
    const InventoryHandler* inventory = InventoryHandler::Instance();
    const ItemInfo* info = inventory ? inventory->GetItem(prize.item) : nullptr;
    // An item the inventory does not know gets an empty sprite, and the popup still opens.
    SetSprite(root, "Panel/InventoryItem/Picture", info ? info->sprite : "");
  }
  if (prize.kind == PrizeKind::Currency) {
    SetSprite(root, "Panel/CurrencyObject/CurrencyIcon", CurrencyIcon(prize.currency));
    SetText(root, "Panel/CurrencyObject/CurrencyText", StringFormatMethods::CommaFormatted(prize.amount));
  }
  SetText(root, "Panel/PrizeName", PrizeName(prize));
  return true;
}

void RewardPopupUI::Collect() {
  if (collected_) return;
  // Set before paying, so a second tap on Close does nothing.
  collected_ = true;
  // The prize is looked up before Pay because its kind and item are needed afterwards for the
  // event. The event is logged only when Pay succeeds, but the popup closes either way.
  if (const auto owed = PendingRewards::Find(ticket_); owed && PendingRewards::Pay(ticket_)) {
    if (owed->prize.kind == PrizeKind::Item) {
      const InventoryHandler* inventory = InventoryHandler::Instance();
      if (const ItemInfo* info = inventory ? inventory->GetItem(owed->prize.item) : nullptr) {
        AnalyticsController::LogEvent("ItemRewarded_" + WithoutBlanks(info->name));
      }
    }
  }
  gameObject().GetWorld().Destroy(&gameObject());
}

void RewardPopupUI::OnDestroy() {
  BaseUI<RewardPopupUI>::OnDestroy();
  // A popup that went without Close leaves its prize owed: it is shown again at the next start.
  if (ticket_ != 0) RewardPopups::PopupClosed(ticket_);
}

}  // namespace quorrel
