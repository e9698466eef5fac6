#pragma once
// The player's consumable items: counts by item id (ItemCounts.h) over the authored catalogue.
// Saved with the profile as the "Inventory" block, whose only member "II" is the list of counts.
// Kept across scene loads.
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "accounts/profile/UserData.h"
#include "economy/inventory/ItemCounts.h"
#include "economy/inventory/ItemInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class InventoryHandler : public engine::Cloneable<InventoryHandler>, public engine::DeviceSingleton<InventoryHandler> {
 public:
  static constexpr ItemId C_Rename = u'R';
  static constexpr ItemId C_Room = u'H';
  static constexpr ItemId C_SilverScratch = u'S';
  static constexpr ItemId C_GoldenScratch = u'G';
  static constexpr ItemId C_LegendaryScratch = u'L';
  static constexpr std::string_view kPrefsKey = "Inventory";
  static constexpr std::string_view kDataKey = "II";

  using ConsumedListener = std::function<void(ItemId)>;

  // The catalogue, in catalogue order.
  const std::vector<ItemInfo>& GetItems() const { return items; }
  // The items sold in the store (cost not 0).
  std::vector<const ItemInfo*> GetPurchasableItems() const;
  const ItemInfo* GetItem(ItemId id) const;
  // Every entry with at least one item that the catalogue knows, in inventory order.
  std::vector<std::pair<const ItemInfo*, std::int32_t>> GetInventory() const;
  std::vector<const ItemInfo*> GetInventory(std::span<const ItemCategory> categories) const;
  std::int32_t GetItemCount(ItemId id) const { return inventory.Count(id); }

  // Adds to the count (creating the entry at the end); no currency is involved. False for a count
  // that is not above 0 or that the entry cannot hold.
  bool PurchaseItem(ItemId id, std::int32_t count = 1);
  // Uses one item: false when there is none. Tells the consumed listeners and the analytics.
  bool ConsumeItem(ItemId id);
  // The daily tasks listen here.
  void SetConsumedListener(ConsumedListener listener) { consumedListener_ = std::move(listener); }

  // Items drawn for a rarity with the device's ordinary random source.
  ItemId GetRandomReward(RarityType rarity);
  ItemId GetRandomDrop(RarityType rarity);

  UserData GetPurchasedData(UserData data = UserData::object()) const;
  // From "II"; the defaults when there is no data or no list under "II".
  void SetPurchasedData(const UserData* data);

  std::vector<ItemInfo> items;
  ItemCounts inventory = ItemCounts::Defaults();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ConsumedListener consumedListener_;
  bool ownsBlock_ = false;
};

}  // namespace quorrel
