/*
 * Fills the device's economy hooks with calls into the shell's sound, popup and screen openers, so
 * the economy code can ask for them without including the shell.
 */
#include "app/PlayerWiring.h"

#include <string>

#include "economy/EconomyHooks.h"
#include "economy/wallet/CurrencyNames.h"
#include "engine/core/Device.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

void InstallEconomyHooks(engine::Device& device) {
  auto& hooks = device.Static<EconomyHooks>();
  hooks.playSound = [](const std::string& clip, const std::string& source) {
    SoundController::PlaySoundWithSource(clip, source);
  };
  hooks.showTwoButtonPopup = [](const TwoButtonPrompt& prompt) {
    // When no popup can be shown the prompt is dropped, and neither onYes nor onNo runs.
    if (PopupUI* popup = PopupUI::ShowUI(PopupType::Popup)) {
      popup->SetData(prompt.title, prompt.message, prompt.onYes, prompt.onNo);
    }
  };
  hooks.openCurrencyScreen = [](CurrencyType currency) {
    (void)ScreenOpeners::Current().Open(ScreenOpeners::kCurrency, {.argument = std::string(CurrencyName(currency))});
  };
}

}  // namespace quorrel
