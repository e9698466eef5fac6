/*
 * Shows one scratch card and leads on to its scratch screen. ShowUI creates the popup and fills it
 * through SetItemInfo, and a press on either scratch button ends in OnScratchPressed, which checks
 * the balance and swaps this popup for ScratchCardUnlockUI. Nothing is deducted here; the price is
 * only compared with the balance.
 */
#include "economy/scratch/ScratchCardInfoPopup.h"

#include "economy/rewards/Prize.h"
#include "economy/rewards/ScreenParts.h"
#include "economy/scratch/ScratchCardTexts.h"
#include "economy/scratch/ScratchCardUnlockUI.h"
#include "economy/wallet/Global.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

ScratchCardInfoPopup* ScratchCardInfoPopup::ShowUI(const ItemInfo& item) {
  // Registered before the screen is created, so the template can find the component by this name.
  engine::TemplateComponents::Register<ScratchCardInfoPopup>("ScratchCardInfoPopup");
  ScratchCardInfoPopup* popup = CreateScreen(kTemplatePath);
  if (popup) popup->SetItemInfo(item);
  return popup;
}

void ScratchCardInfoPopup::Awake() {
  FadingUI<ScratchCardInfoPopup>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(),
      [this](engine::GameObject& control) {
        if (control.Name() == "Scratch" || control.Name() == "PaidScratch") OnScratchPressed();
        else if (control.Name() == "Close") RemoveScreen(*this);
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void ScratchCardInfoPopup::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void ScratchCardInfoPopup::SetItemInfo(const ItemInfo& item) {
  item_ = item;
  engine::GameObject& root = gameObject();
  SetText(root, "Panel/Title", ItemHeader(item));
  SetSprite(root, "Panel/Picture", item.sprite);
  SetText(root, "Panel/Description", ScratchCardTexts::Description(item));
  // The template holds both buttons and exactly one is active, chosen by whether the cost is 0.
  const bool free = item.unlockCost == 0;
  if (engine::GameObject* button = root.Find("Panel/Scratch")) button->SetActive(free);
  if (engine::GameObject* button = root.Find("Panel/PaidScratch")) button->SetActive(!free);
  SetText(root, "Panel/PaidScratch/Caption", ScratchCardTexts::PaidCaption(item));
  SetSprite(root, "Panel/PaidScratch/Icon", CurrencyIcon(item.unlockCurrency));
}

void ScratchCardInfoPopup::OnScratchPressed() {
  // A card without a currency skips the check, and a balance equal to the price is enough.
  if (item_.unlockCurrency != CurrencyType::None && Global::Balance(item_.unlockCurrency) < item_.unlockCost) {
    // The answer may come after the popup has gone, so the callback holds a Ref and checks it
    // instead of using this.
    engine::Ref<ScratchCardInfoPopup> self = this;
    ScratchCardTexts::ShowNotEnough(item_.unlockCurrency, [self] {
      if (ScratchCardInfoPopup* popup = self.get()) RemoveScreen(*popup);
    });
    return;
  }
  // Copied first, because RemoveScreen may destroy the popup and item_ with it; no member may be
  // touched after that call.
  const ItemInfo item = item_;
  RemoveScreen(*this);
  if (ScratchCardUnlockUI* screen = ScratchCardUnlockUI::ShowUI()) screen->SetCardInfo(item);
}

}  // namespace quorrel
