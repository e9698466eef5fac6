#pragma once
// The scratch cards' own texts: the price line and question, and the "NOT ENOUGH"
// question with Yes leading to the currency screen.
#include <functional>
#include <string>

#include "common/Enums.h"
#include "economy/inventory/ItemInfo.h"

namespace quorrel {

class ScratchCardTexts {
 public:
  // "SCRATCH - 1,000"
  static std::string PaidCaption(const ItemInfo& item);
  // The description, with the price question for a paid card.
  static std::string Description(const ItemInfo& item);
  static std::string NotEnoughMessage(CurrencyType currency);
  static void ShowNotEnough(CurrencyType currency, std::function<void()> onNo);
};

}  // namespace quorrel
