/*
 * Handles the options screen, from opening it to acting on its buttons. ShowUI builds it from its
 * template, Awake ties the buttons under it to OnButton, and Start enters it with the screen
 * manager, through which Close later takes it away. A press is told apart by the control's object
 * name, so the names in the template and in OnButton must agree. The language label is written at
 * the start and again after each switch.
 */
#include "shell/menu/OptionsUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/ShippedLanguages.h"
#include "shell/menu/MenuComponents.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/modes/RulesUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

OptionsUI* OptionsUI::ShowUI() {
  // A closed or destroyed screen is not handed out again; a new one is made instead. Registration
  // comes before that because the template names its component.
  if (OptionsUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterMenuComponents();
  return CreateScreen(kTemplatePath);
}

void OptionsUI::Awake() {
  FadingUI<OptionsUI>::Awake();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void OptionsUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  ShowLanguage();
}

void OptionsUI::ShowLanguage() {
  engine::GameObject* label = gameObject().Find("Panel/Language/Label");
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  const LocalizationController* controller = LocalizationController::Instance();
  // Without a controller the default language's name is shown; a code that is not found leaves the
  // label as it was.
  const ShippedLanguage* language = FindShippedLanguage(controller ? controller->Language() : kDefaultLanguage);
  if (text && language) text->text = std::string(language->name);
}

void OptionsUI::SwitchLanguage() {
  LocalizationController* controller = LocalizationController::Instance();
  if (!controller) return;
  controller->SetLanguage(NextShippedLanguage(controller->Language()).code);
  ShowLanguage();
}

void OptionsUI::OnButton(const engine::GameObject& control) {
  const std::string& name = control.Name();
  ScreenOpeners& openers = ScreenOpeners::Current();
  const PlatformServices& platform = PlatformServices::Current();
  if (name == "Close") {
    Close();
  } else if (name == "Language") {
    SwitchLanguage();
  } else if (name == "Rules") {
    RulesUI::ShowUI();
  } else if (name == "SpinWheel") {
    openers.Open(ScreenOpeners::kSpinWheel);
  } else if (name == "DailyBonus") {
    openers.Open(ScreenOpeners::kDailyBonus);
  } else if (name == "Cash" || name == "Coins") {
    // One screen serves both buttons; the button's own name, Cash or Coins, tells it which was
    // pressed.
    openers.Open(ScreenOpeners::kCurrency, {.argument = name, .onConfirm = {}});
  } else if (name == "MoreGames") {
    openers.Open(ScreenOpeners::kMoreGames);
  } else if (name == "Share") {
    platform.ShareText("");
  } else if (name == "TermsOfServices") {
    platform.OpenUrl(platform.termsOfServiceUrl);
  } else if (name == "PrivacyPolicy") {
    platform.OpenUrl(platform.privacyPolicyUrl);
  }
}

void OptionsUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
