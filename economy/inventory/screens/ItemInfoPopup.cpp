/*
 * Creates the popup from its template and fills it with one item's details. ShowUI sets the texts
 * and picture itself, so the popup's own callbacks deal only with layout, the Close button and
 * becoming visible.
 */
#include "economy/inventory/screens/ItemInfoPopup.h"

#include "economy/rewards/ScreenParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

ItemInfoPopup* ItemInfoPopup::ShowUI(const ItemInfo& item) {
  engine::TemplateComponents::Register<ItemInfoPopup>("ItemInfoPopup");
  ItemInfoPopup* popup = CreateScreen(kTemplatePath);
  if (popup) popup->SetItemInfo(item);
  return popup;
}

void ItemInfoPopup::Awake() {
  FadingUI<ItemInfoPopup>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(),
      [this](engine::GameObject& control) {
        if (control.Name() == "Close") RemoveScreen(*this);
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void ItemInfoPopup::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void ItemInfoPopup::SetItemInfo(const ItemInfo& item) {
  engine::GameObject& root = gameObject();
  SetText(root, "Panel/Title", ItemHeader(item));
  SetSprite(root, "Panel/Picture", item.sprite);
  SetText(root, "Panel/Description", item.description);
}

}  // namespace quorrel
