/*
 * Shows one currency's balance and offers a video mini game that pays in it. ShowUI reuses the
 * open screen or creates one, then Show points it at the requested currency and writes the texts
 * that depend on it. Update follows the balance, so a reward won while the screen is open appears
 * without a call from the game.
 */
#include "economy/currency/CurrencyScreenUI.h"

#include "common/StringFormatMethods.h"
#include "economy/rewards/Prize.h"
#include "economy/rewards/RewardMiniGame.h"
#include "economy/rewards/ScreenParts.h"
#include "economy/wallet/CurrencyNames.h"
#include "economy/wallet/Global.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

CurrencyScreenUI* CurrencyScreenUI::ShowUI(CurrencyType currency) {
  engine::TemplateComponents::Register<CurrencyScreenUI>("CurrencyScreenUI");
  CurrencyScreenUI* screen = Instance();
  if (!screen || screen->IsClosed() || screen->gameObject().IsDestroyed()) screen = CreateScreen(kTemplatePath);
  // Applied to a reused screen too, so asking for coins while it shows cash switches it over.
  if (screen) screen->Show(currency);
  return screen;
}

void CurrencyScreenUI::Awake() {
  FadingUI<CurrencyScreenUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void CurrencyScreenUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void CurrencyScreenUI::Show(CurrencyType shown) {
  // Maps every other currency to cash before anything is looked up, so the title, icon, offer and
  // Watch button agree.
  if (shown != CurrencyType::Coins && shown != CurrencyType::Rupees) shown = CurrencyType::Cash;
  currency = shown;
  engine::GameObject& root = gameObject();
  const MiniGameAmounts amounts = RewardMiniGame::AmountsFor(currency);
  SetText(root, "Panel/Title", UpperCaseName(currency));
  SetSprite(root, "Panel/Icon", CurrencyIcon(currency));
  SetText(root, "Panel/Offer", "Watch a short video and get " + std::to_string(amounts.smallest) + ", " +
                                   std::to_string(amounts.middle) + " or " + std::to_string(amounts.largest) + " " +
                                   LowerCaseName(currency) + " for free.");
  // No balance of zero or more equals -1, so the Update call below rewrites the line even when the
  // new currency's amount matches the old one's.
  shownBalance_ = -1;
  Update();
}

void CurrencyScreenUI::Update() {
  const std::int32_t balance = Global::Balance(currency);
  // Skips the formatting and the text change while the balance stands still.
  if (balance == shownBalance_) return;
  shownBalance_ = balance;
  SetText(gameObject(), "Panel/Balance", "You have " + StringFormatMethods::CommaFormatted(balance) + " " +
                                             std::string(CurrencyName(currency)));
}

void CurrencyScreenUI::OnButton(engine::GameObject& control) {
  if (control.Name() == "Watch") RewardMiniGame::Show({}, currency);
  else if (control.Name() == "Close") RemoveScreen(*this);
}

}  // namespace quorrel
