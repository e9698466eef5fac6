/*
 * Lets the player change the profile name at the price of one rename card. Confirm cleans and
 * checks the typed name, spends a card and passes the name on. With no card in the inventory it
 * offers to buy one; a purchase updates the card shown but leaves the name to be confirmed again.
 * ShowUI reuses the open screen or creates one, and Start hands it to the screen manager.
 */
#include "accounts/screens/EditNameUI.h"

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/AccountPopups.h"
#include "accounts/screens/AccountScreens.h"
#include "accounts/server/ServerHandler.h"
#include "common/AnalyticsController.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/ItemPurchase.h"
#include "engine/core/Device.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// A running service takes over the whole change. Only without one is the name written and saved
// here.
void ChangeName(const std::string& name) {
  if (ServerHandler* service = ServerHandler::Instance()) {
    service->ChangeName(name);
    return;
  }
  if (ProfileHandler* profile = ProfileHandler::Instance()) {
    profile->Profile().name = name;
    (void)profile->SaveProfile();
  }
}

}  // namespace

EditNameUI* EditNameUI::ShowUI() {
  RegisterAccountComponents();
  EditNameUI* screen = Instance();
  // An instance can still be registered while it is closed or destroyed, so it is replaced in
  // those cases too.
  if (!screen || screen->IsClosed() || screen->gameObject().IsDestroyed()) screen = CreateScreen(kTemplatePath);
  // A reused screen does not run Start again, so the card count is brought up to date here.
  if (screen) screen->RefreshCard();
  return screen;
}

void EditNameUI::Awake() {
  FadingUI<EditNameUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void EditNameUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
  RefreshCard();
}

// Copes with a missing inventory or card: the icon is hidden, the template's card name stays and
// the count reads 0. Template objects that are absent are skipped.
void EditNameUI::RefreshCard() {
  const InventoryHandler* inventory = InventoryHandler::Instance();
  const ItemInfo* card = inventory ? inventory->GetItem(InventoryHandler::C_Rename) : nullptr;
  engine::GameObject& root = gameObject();
  if (engine::GameObject* icon = root.Find("Panel/RenameCard/Icon")) {
    // The card's own picture where the assets have one.
    const bool drawn = card && engine::Device::Current().GetResources().Locate(card->sprite, ".png").ok();
    if (auto* image = icon->GetComponent<engine::Image>(); image && drawn) image->sprite = card->sprite;
    icon->SetActive(drawn);
  }
  if (engine::GameObject* name = root.Find("Panel/RenameCard/CardName"); name && card) {
    if (auto* text = name->GetComponent<engine::Text>()) SetLocalizedText(*text, card->name);
  }
  if (engine::GameObject* count = root.Find("Panel/RenameCard/Count")) {
    if (auto* text = count->GetComponent<engine::Text>()) {
      SetLocalizedText(*text, "Owned: {0}", {std::to_string(inventory ? inventory->GetItemCount(InventoryHandler::C_Rename) : 0)});
    }
  }
}

// The names are those of the template's objects; other controls do nothing beyond the click sound.
void EditNameUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Confirm") Confirm();
  else if (name == "Close") Close();
}

void EditNameUI::Confirm() {
  const std::string name = CleanName(FieldText(gameObject(), "Panel/Name"));
  // The name is checked before the inventory, so a refused one never costs a card.
  if (const std::string refusal = NameRefusal(name); !refusal.empty()) {
    ShowAccountNotice(kInvalidNameTitle, refusal);
    return;
  }
  InventoryHandler* inventory = InventoryHandler::Instance();
  if (!inventory || inventory->GetItemCount(InventoryHandler::C_Rename) < 1) {
    OfferRenameCard();
    return;
  }
  // The card is spent before the name changes; if that fails, the name stays as it was and the
  // screen remains open.
  if (!inventory->ConsumeItem(InventoryHandler::C_Rename)) return;
  ChangeName(name);
  Close();
  AnalyticsController::LogEvent("NameEdited");
}

void EditNameUI::OfferRenameCard() {
  PopupUI* popup = PopupUI::ShowUI(PopupType::Popup);
  if (!popup) return;
  // The popup's callbacks may run after this screen is gone; the reference then yields null and
  // they do nothing.
  engine::Ref<EditNameUI> self = this;
  // The first callback buys a card, the second closes the rename screen.
  popup->SetData("NO RENAME CARD",
                 "You don't have any <color=#E2CF71>Rename Card</color> to change your name. Would you like to buy it?",
                 [self] {
                   if (EditNameUI* screen = self.get()) screen->BuyRenameCard();
                 },
                 [self] {
                   if (EditNameUI* screen = self.get()) screen->Close();
                 });
}

// The card's store price is paid as in the store; a short balance asks to get more of it.
void EditNameUI::BuyRenameCard() {
  const InventoryHandler* inventory = InventoryHandler::Instance();
  const ItemInfo* card = inventory ? inventory->GetItem(InventoryHandler::C_Rename) : nullptr;
  // The grant comes after the payment, so a payment that does not go through gives no card.
  if (!card || !PayForItem(*card)) return;
  GrantStorePurchase(*card);
  if (ProfileHandler* profile = ProfileHandler::Instance()) (void)profile->SaveLocally();
  RefreshCard();
}

void EditNameUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
