#pragma once
// What the economy needs from the screens and the sound, filled in per device by the app shell
// (which builds on the economy, so the economy cannot call it directly). Every hook is optional:
// without one the request is logged and nothing else happens.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/Enums.h"

namespace quorrel {

// A two-button question: title, sentence, and what Yes and No do (either may be empty).
struct TwoButtonPrompt {
  std::string title;
  std::string message;
  std::function<void()> onYes;
  std::function<void()> onNo;
};

struct EconomyHooks {
  std::function<void(const std::string& clip, const std::string& source)> playSound;
  std::function<void(const TwoButtonPrompt& prompt)> showTwoButtonPopup;
  // The screen where the player gets more of a currency.
  std::function<void(CurrencyType currency)> openCurrencyScreen;
  std::function<void()> openItemStore;
  // Another feature's screen, by the menu's name for it ("Leaderboard").
  std::function<void(std::string_view name)> openScreen;
  // Happenings the daily tasks count: currency earned by watching an advert, a wheel spin.
  std::function<void(std::int32_t amount, CurrencyType currency)> freeCurrencyEarned;
  std::function<void()> luckyWheelSpinned;

  // This device's hooks.
  static EconomyHooks& Current();

  // Each runs its hook, or logs the request when there is none.
  static void PlaySound(const std::string& clip, const std::string& source);
  static void ShowTwoButtonPopup(const TwoButtonPrompt& prompt);
  static void OpenCurrencyScreen(CurrencyType currency);
  static void OpenItemStore();
  static void OpenScreen(std::string_view name);
  static void FreeCurrencyEarned(std::int32_t amount, CurrencyType currency);
  static void LuckyWheelSpinned();
};

}  // namespace quorrel
