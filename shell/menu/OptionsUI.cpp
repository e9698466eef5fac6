#include "shell/menu/OptionsUI.h"

#include "engine/ui/Button.h"
#include "shell/menu/MenuComponents.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/modes/RulesUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

OptionsUI* OptionsUI::ShowUI() {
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
}

void OptionsUI::OnButton(const engine::GameObject& control) {
  const std::string& name = control.Name();
  ScreenOpeners& openers = ScreenOpeners::Current();
  const PlatformServices& platform = PlatformServices::Current();
  if (name == "Close") {
    Close();
  } else if (name == "Rules") {
    RulesUI::ShowUI();
  } else if (name == "SpinWheel") {
    openers.Open(ScreenOpeners::kSpinWheel);
  } else if (name == "DailyBonus") {
    openers.Open(ScreenOpeners::kDailyBonus);
  } else if (name == "Cash" || name == "Coins") {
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
  if (ScreenManager* manager = ScreenManager::Instance()) {
    manager->RemoveScreen(*this);
  } else {
    gameObject().GetWorld().Destroy(&gameObject());
  }
}

}  // namespace quorrel
