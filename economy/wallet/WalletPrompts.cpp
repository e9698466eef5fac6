/*
 * Builds the prompt shown when a purchase cannot be paid and passes it to the popup hook, with the
 * currency's name worked into title and text.
 */
#include "economy/wallet/WalletPrompts.h"

#include "economy/wallet/CurrencyNames.h"

namespace quorrel {

// The Yes callback keeps its own copy of the currency, because it runs long after this call has
// returned.
TwoButtonPrompt WalletPrompts::NotEnoughPrompt(CurrencyType currency, std::function<void()> onNo) {
  const std::string lower = LowerCaseName(currency);
  return {.title = "NOT ENOUGH " + UpperCaseName(currency),
          .message = "You don't have enough " + lower + " to purchase this item. Would you like to purchase some " +
                     lower + "?",
          .onYes = [currency] { EconomyHooks::OpenCurrencyScreen(currency); },
          .onNo = std::move(onNo)};
}

void WalletPrompts::OnNotEnough(CurrencyType currency, std::function<void()> onNo) {
  EconomyHooks::ShowTwoButtonPopup(NotEnoughPrompt(currency, std::move(onNo)));
}

}  // namespace quorrel
