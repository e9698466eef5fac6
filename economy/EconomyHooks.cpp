/*
 * Passes requests from the economy on to callbacks held per device, so that code here needs no
 * knowledge of screens or sound. Each static method looks up the current device's hooks at the
 * moment of the call, so a hook attached later takes effect from the next request.
 */
#include "economy/EconomyHooks.h"

#include "economy/wallet/CurrencyNames.h"
#include "engine/core/Device.h"

namespace quorrel {

EconomyHooks& EconomyHooks::Current() { return engine::Device::Current().Static<EconomyHooks>(); }

void EconomyHooks::PlaySound(const std::string& clip, const std::string& source) {
  // Calling an empty std::function throws, so each hook is tested before use; the reference avoids
  // copying it.
  if (auto& hook = Current().playSound) {
    hook(clip, source);
  } else {
    engine::DeviceLog().Info("Sound " + clip + " on " + source + " (no sound attached)");
  }
}

void EconomyHooks::ShowTwoButtonPopup(const TwoButtonPrompt& prompt) {
  if (auto& hook = Current().showTwoButtonPopup) {
    hook(prompt);
  } else {
    engine::DeviceLog().Info("Popup " + prompt.title + ": " + prompt.message + " (no screens attached)");
  }
}

void EconomyHooks::OpenCurrencyScreen(CurrencyType currency) {
  if (auto& hook = Current().openCurrencyScreen) {
    hook(currency);
  } else {
    engine::DeviceLog().Info("Currency screen for " + std::string(CurrencyName(currency)) + " (no screens attached)");
  }
}

void EconomyHooks::OpenItemStore() {
  if (auto& hook = Current().openItemStore) {
    hook();
  } else {
    engine::DeviceLog().Info("Item store (no screens attached)");
  }
}

void EconomyHooks::OpenScreen(std::string_view name) {
  if (auto& hook = Current().openScreen) {
    hook(name);
  } else {
    engine::DeviceLog().Info("Screen " + std::string(name) + " (no screens attached)");
  }
}

// With no hook attached, this and the wheel spin below pass without a log line.
void EconomyHooks::FreeCurrencyEarned(std::int32_t amount, CurrencyType currency) {
  if (auto& hook = Current().freeCurrencyEarned) hook(amount, currency);
}

void EconomyHooks::LuckyWheelSpinned() {
  if (auto& hook = Current().luckyWheelSpinned) hook();
}

}  // namespace quorrel
