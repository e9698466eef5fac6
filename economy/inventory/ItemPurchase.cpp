/*
 * Takes an item's price from the player's balance and, as a separate step, adds a bought item to
 * the inventory; paying grants nothing, so the caller grants once PayForItem has returned true.
 */
#include "economy/inventory/ItemPurchase.h"

#include "common/AnalyticsController.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "economy/wallet/WalletPrompts.h"
#include "engine/core/Device.h"

namespace quorrel {

bool PayForItem(const ItemInfo& item, std::function<void()> onDecline) {
  if (item.cost <= 0 || item.currency == CurrencyType::None) {
    engine::DeviceLog().Warning("The item " + item.name + " is not for sale");
    return false;
  }
  // A false here is taken to mean a short balance. The callback goes only into that question, so
  // the refusal above never runs it.
  if (Global::DebitCurrency(item.currency, item.cost)) return true;
  WalletPrompts::OnNotEnough(item.currency, std::move(onDecline));
  return false;
}

void GrantStorePurchase(const ItemInfo& item) {
  if (InventoryHandler* inventory = InventoryHandler::Instance()) inventory->PurchaseItem(item.id);
  AnalyticsController::LogEvent(AnalyticsController::EventNameWithSuffix("ItemPurchased_", item.name));
}

}  // namespace quorrel
