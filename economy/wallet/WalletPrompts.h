#pragma once
// The question asked when a debit fails: "NOT ENOUGH " + the currency's name in upper case, with
// Yes leading to the currency screen for that currency.
#include <functional>

#include "common/Enums.h"
#include "economy/EconomyHooks.h"

namespace quorrel {

class WalletPrompts {
 public:
  static TwoButtonPrompt NotEnoughPrompt(CurrencyType currency, std::function<void()> onNo = {});
  // Shows it through the device's popup hook.
  static void OnNotEnough(CurrencyType currency, std::function<void()> onNo = {});
};

}  // namespace quorrel
