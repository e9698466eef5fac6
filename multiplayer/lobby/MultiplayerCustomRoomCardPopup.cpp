/*
 * Shows how many room cards the player owns and lets them go on, buy one or close. Use with a card
 * in hand moves the success callback into a second slot that OnDestroy runs, so whatever follows
 * starts only after this popup is torn down. Use without a card opens a yes/no question that leads
 * to the purchase or to closing. The inventory is read afresh each time, and a missing inventory
 * counts as zero cards.
 */
#include "multiplayer/lobby/MultiplayerCustomRoomCardPopup.h"

#include <string>

#include "economy/EconomyHooks.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/ItemPurchase.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

MultiplayerCustomRoomCardPopup* MultiplayerCustomRoomCardPopup::ShowUI() { return CreateScreen(kTemplatePath); }

// Finds the count label and routes presses by control name, "Use" and "Close"; other names do
// nothing.
void MultiplayerCustomRoomCardPopup::Awake() {
  FadingUI<MultiplayerCustomRoomCardPopup>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  count_ = TextAt(root, "Panel/Count");
  engine::BindButtons(
      root,
      [this](const engine::GameObject& control) {
        if (control.Name() == "Use") OnPurchasePressed();
        if (control.Name() == "Close") OnClosePressed();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void MultiplayerCustomRoomCardPopup::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  const InventoryHandler* inventory = InventoryHandler::Instance();
  const ItemInfo* card = inventory ? inventory->GetItem(InventoryHandler::C_Room) : nullptr;
  engine::GameObject* item = gameObject().Find("Panel/Item");
  engine::Image* picture = item ? item->GetComponent<engine::Image>() : nullptr;
  // The card's own picture where the assets have one; the template's stand-in otherwise.
  if (card && picture && engine::CurrentDevice().GetResources().Locate(card->sprite, ".png")) picture->sprite = card->sprite;
  ShowCount();
}

// The action is taken out of the field before it is called, so it runs at most once. It is empty
// when the popup was closed without Use, and then nothing follows.
void MultiplayerCustomRoomCardPopup::OnDestroy() {
  FadingUI<MultiplayerCustomRoomCardPopup>::OnDestroy();
  if (auto action = std::exchange(onDestroyAction_, {})) action();
}

void MultiplayerCustomRoomCardPopup::ShowCount() {
  const InventoryHandler* inventory = InventoryHandler::Instance();
  const std::int32_t owned = inventory ? inventory->GetItemCount(InventoryHandler::C_Room) : 0;
  if (count_) count_->text = "x " + std::to_string(owned);
}

// Only checks that a card is owned and does not take it; the count is the same after this press.
void MultiplayerCustomRoomCardPopup::OnPurchasePressed() {
  if (closing_) return;
  const InventoryHandler* inventory = InventoryHandler::Instance();
  if (inventory && inventory->GetItemCount(InventoryHandler::C_Room) > 0) {
    // The next screen opens once this one is gone.
    onDestroyAction_ = std::exchange(onSuccess_, {});
    OnClosePressed();
    return;
  }
  // The player may answer after this popup has gone, so the answers go through a checked reference
  // and do nothing in that case.
  const engine::Ref<MultiplayerCustomRoomCardPopup> self(this);
  EconomyHooks::ShowTwoButtonPopup({.title = kNoCardTitle,
                                    .message = kNoCardMessage,
                                    .onYes = [self] {
                                      if (MultiplayerCustomRoomCardPopup* popup = self.get()) popup->BuyRoomCard();
                                    },
                                    .onNo = [self] {
                                      if (MultiplayerCustomRoomCardPopup* popup = self.get()) popup->OnClosePressed();
                                    }});
}

// After a purchase the popup stays open with the new count, and the player presses Use again to go
// on.
void MultiplayerCustomRoomCardPopup::BuyRoomCard() {
  const InventoryHandler* inventory = InventoryHandler::Instance();
  const ItemInfo* card = inventory ? inventory->GetItem(InventoryHandler::C_Room) : nullptr;
  if (!card) {
    engine::DeviceLog().Warning("Room card popup: the catalogue has no room card to buy");
    return;
  }
  // The price is debited first; a short balance asks whether to get more of the currency.
  if (!PayForItem(*card)) return;
  // Reached only when the payment went through, so a refused or unaffordable purchase grants
  // nothing.
  GrantStorePurchase(*card);
  ShowCount();
}

// The flag makes repeated presses ask the screen manager once. Closing from here leaves the
// success callback uncalled, because only OnPurchasePressed hands it to OnDestroy.
void MultiplayerCustomRoomCardPopup::OnClosePressed() {
  if (closing_) return;
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
