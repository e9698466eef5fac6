/*
 * Holds the item catalogue and the player's item counts, and ties those counts to the saved
 * profile. Awake loads the catalogue and registers a pair of callbacks through which the profile
 * code reads and replaces the counts. Purchases and uses change the counts in memory; this code
 * does not save them itself. Lookups by id go through the catalogue, so an owned item it does not
 * know stays stored but is not listed.
 */
#include "economy/inventory/InventoryHandler.h"

#include <algorithm>
#include <array>

#include "accounts/profile/FeatureBlocks.h"
#include "common/AnalyticsController.h"
#include "economy/inventory/ItemCatalogue.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"

namespace quorrel {

void InventoryHandler::Awake() {
  RegisterInstance(this);
  if (const auto& catalogue = DeviceItemCatalogue()) {
    items = catalogue.value();
  } else {
    engine::DeviceLog().Error("Inventory: " + catalogue.error().message);
  }
  // Comes after the catalogue is loaded because the set callback checks each id against items.
  // Both callbacks capture this, so they must be gone before the object is.
  const auto registered = FeatureBlocks::Register(
      {.prefsKey = std::string(kPrefsKey), .get = [this](UserData data) { return GetPurchasedData(std::move(data)); },
       .set = [this](const UserData* data) { SetPurchasedData(data); }});
  // Remembers whether the registration succeeded, so that a handler whose registration was refused
  // does not remove another's block in OnDestroy.
  ownsBlock_ = registered.ok();
  if (!registered) engine::DeviceLog().Error("Inventory: " + registered.error().message);
}

void InventoryHandler::OnDestroy() {
  if (ownsBlock_) FeatureBlocks::Unregister(kPrefsKey);
  ClearInstance(this);
}

std::vector<const ItemInfo*> InventoryHandler::GetPurchasableItems() const {
  std::vector<const ItemInfo*> sold;
  for (const ItemInfo& item : items) {
    // A cost of 0 marks an item that is not for sale.
    if (item.cost != 0) sold.push_back(&item);
  }
  return sold;
}

// The pointer leads into items, so it is valid only while that list is left unchanged; an unknown
// id gives nullptr.
const ItemInfo* InventoryHandler::GetItem(ItemId id) const {
  const auto it = std::find_if(items.begin(), items.end(), [id](const ItemInfo& item) { return item.id == id; });
  return it == items.end() ? nullptr : &*it;
}

std::vector<std::pair<const ItemInfo*, std::int32_t>> InventoryHandler::GetInventory() const {
  std::vector<std::pair<const ItemInfo*, std::int32_t>> owned;
  for (const auto& [id, count] : inventory.Entries()) {
    const ItemInfo* item = GetItem(id);
    if (item && count >= 1) owned.emplace_back(item, count);
  }
  return owned;
}

// Returns each owned item once, without its count: five golden cards give one entry.
std::vector<const ItemInfo*> InventoryHandler::GetInventory(std::span<const ItemCategory> categories) const {
  std::vector<const ItemInfo*> owned;
  for (const auto& [item, count] : GetInventory()) {
    if (std::find(categories.begin(), categories.end(), item->category) != categories.end()) owned.push_back(item);
  }
  return owned;
}

bool InventoryHandler::PurchaseItem(ItemId id, std::int32_t count) {
  if (inventory.Add(id, count)) return true;
  engine::DeviceLog().Warning("Inventory: adding " + std::to_string(count) + " of " + ItemIdText(id) + " refused");
  return false;
}

bool InventoryHandler::ConsumeItem(ItemId id) {
  // An item that cannot be taken ends here, so neither the listener nor the analytics event hears
  // of a use that did not happen.
  if (!inventory.Take(id)) return false;
  if (consumedListener_) consumedListener_(id);
  const ItemInfo* item = GetItem(id);
  AnalyticsController::LogEvent(AnalyticsController::EventNameWithSuffix("ItemConsumed_", item ? item->name : ItemIdText(id)));
  return true;
}

ItemId InventoryHandler::GetRandomReward(RarityType rarity) {
  return rarity == RarityType::Legendary ? C_Rename : C_Room;
}

ItemId InventoryHandler::GetRandomDrop(RarityType rarity) {
  if (rarity == RarityType::Rare) return C_LegendaryScratch;
  if (rarity == RarityType::Legendary) return C_Rename;
  // Room card 1 in 7, golden 4 in 7, silver 2 in 7.
  constexpr std::array<ItemId, 7> kDrops = {C_Room,          C_GoldenScratch, C_GoldenScratch, C_GoldenScratch,
                                            C_GoldenScratch, C_SilverScratch, C_SilverScratch};
  // The repeated entries act as weights: an even draw over seven places hits golden four times in
  // seven. The upper bound passed is the size, 7, so Range must exclude it for the index to stay
  // inside the array.
  return kDrops[static_cast<std::size_t>(engine::CurrentDevice().Random().Range(0, static_cast<int>(kDrops.size())))];
}

UserData InventoryHandler::GetPurchasedData(UserData data) const {
  data[std::string(kDataKey)] = inventory.ToList();
  return data;
}

void InventoryHandler::SetPurchasedData(const UserData* data) {
  // Null covers three cases: no data, no such key, and a value that is not a list. All three give
  // the default items, but only the last is logged, since the others are normal for a new profile.
  const UserData* list = data ? ReadList(*data, kDataKey) : nullptr;
  if (data && !list && data->contains(kDataKey)) {
    engine::DeviceLog().Warning("Inventory: \"II\" is not a list; the default items are used");
  }
  inventory = list ? ItemCounts::FromList(*list) : ItemCounts::Defaults();
  // Kept and saved as they are (a later catalogue may know them), but never listed or used.
  for (const auto& [id, count] : inventory.Entries()) {
    if (!GetItem(id)) {
      engine::DeviceLog().Warning("Inventory: item " + engine::QuoteForLog(ItemIdText(id)) +
                                  " is not in the catalogue; it is ignored");
    }
  }
}

}  // namespace quorrel
