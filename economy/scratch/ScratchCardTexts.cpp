/*
 * Puts together the wording around a scratch card's price from the card's unlock cost and
 * currency, and hands the "not enough" question to the two-button popup.
 */
#include "economy/scratch/ScratchCardTexts.h"

#include "common/StringFormatMethods.h"
#include "economy/EconomyHooks.h"
#include "economy/wallet/CurrencyNames.h"

namespace quorrel {

std::string ScratchCardTexts::PaidCaption(const ItemInfo& item) {
  return "SCRATCH - " + StringFormatMethods::CommaFormatted(item.unlockCost);
}

std::string ScratchCardTexts::Description(const ItemInfo& item) {
  // A cost of 0 means there is no price to ask about, so the description goes out unchanged.
  if (item.unlockCost == 0) return item.description;
  return item.description + "\n<color=#ffffffff>Scratch this card with " + StringFormatMethods::CommaFormatted(item.unlockCost) +
         " " + std::string(CurrencyName(item.unlockCurrency)) + "?</color>";
}

std::string ScratchCardTexts::NotEnoughMessage(CurrencyType currency) {
  const std::string lower = LowerCaseName(currency);
  return "You don't have enough " + lower + " to scratch this card. Would you like to purchase some " + lower + "?";
}

// The currency is captured by value because Yes may be pressed long after this call has returned;
// onNo may be empty.
void ScratchCardTexts::ShowNotEnough(CurrencyType currency, std::function<void()> onNo) {
  EconomyHooks::ShowTwoButtonPopup({.title = "NOT ENOUGH " + UpperCaseName(currency),
                                    .message = NotEnoughMessage(currency),
                                    .onYes = [currency] { EconomyHooks::OpenCurrencyScreen(currency); },
                                    .onNo = std::move(onNo)});
}

}  // namespace quorrel
