#pragma once
// Buying an item: the purchase dialog's payment, and what a store purchase adds.
#include <functional>

#include "economy/inventory/ItemInfo.h"

namespace quorrel {

// Debits the item's price. When the balance is short, the "NOT ENOUGH ..." question is asked; its
// No runs onDecline. An item that is not sold (cost 0) is refused without a question.
bool PayForItem(const ItemInfo& item, std::function<void()> onDecline = {});
// One more of the item in the inventory, and the purchase event.
void GrantStorePurchase(const ItemInfo& item);

}  // namespace quorrel
