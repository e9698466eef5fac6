/*
 * Tracks which multiplier cards are attached to a match, as a list of ids in the device's static
 * storage. Attaching only notes the id and takes nothing from the inventory; Consume does that
 * later and stores the ids it could use. Load rebuilds the list from that stored text, and Reset
 * clears both. Items are looked up in the catalogue through the inventory handler on each use, so
 * without a handler nothing counts as attached for a category.
 */
#include "economy/inventory/ItemMultipliersHandler.h"

#include <algorithm>
#include <array>
#include <string>

#include "accounts/prefs/AppPrefs.h"
#include "common/AnalyticsController.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"

namespace quorrel {

namespace {

constexpr std::array<ItemCategory, 2> kMultiplierCategories = {ItemCategory::CashMultiplier, ItemCategory::XPMultiplier};

struct Applied {
  std::vector<ItemId> ids;
};
// Returns the list itself, so callers here change it in place.
std::vector<ItemId>& AppliedIds() { return engine::Device::Current().Static<Applied>().ids; }

const ItemInfo* CatalogueItem(ItemId id) {
  const InventoryHandler* inventory = InventoryHandler::Instance();
  return inventory ? inventory->GetItem(id) : nullptr;
}

// Accepts null, so a lookup can be passed in directly and an unknown id counts as no multiplier.
bool IsMultiplier(const ItemInfo* item) {
  return item && std::find(kMultiplierCategories.begin(), kMultiplierCategories.end(), item->category) !=
                     kMultiplierCategories.end();
}

bool CategoryApplied(ItemCategory category) {
  const auto& ids = AppliedIds();
  return std::any_of(ids.begin(), ids.end(), [category](ItemId id) {
    const ItemInfo* item = CatalogueItem(id);
    return item && item->category == category;
  });
}

}  // namespace

const std::vector<ItemId>& ItemMultipliersHandler::AppliedMultipliers() { return AppliedIds(); }

bool ItemMultipliersHandler::Apply(ItemId id) {
  const ItemInfo* item = CatalogueItem(id);
  // The order matters: IsMultiplier also rules out null, which reading the category after it
  // relies on.
  if (!IsMultiplier(item) || CategoryApplied(item->category)) return false;
  // A catalogue item was found above, so the handler exists here. The count is only looked at; the
  // card stays in the inventory until Consume.
  if (InventoryHandler::Instance()->GetItemCount(id) < 1) return false;
  AppliedIds().push_back(id);
  return true;
}

bool ItemMultipliersHandler::Remove(ItemId id) {
  auto& ids = AppliedIds();
  const auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return false;
  ids.erase(it);
  return true;
}

std::vector<ItemCategory> ItemMultipliersHandler::WantedCategories() {
  std::vector<ItemCategory> wanted;
  for (const ItemCategory category : kMultiplierCategories) {
    if (!CategoryApplied(category)) wanted.push_back(category);
  }
  return wanted;
}

std::vector<const ItemInfo*> ItemMultipliersHandler::OfferableCards() {
  const InventoryHandler* inventory = InventoryHandler::Instance();
  return inventory ? inventory->GetInventory(WantedCategories()) : std::vector<const ItemInfo*>{};
}

// Does not change the attached list, so GetMultiplier still answers during and after the match. A
// card whose count has reached 0 meanwhile is left out of both the stored text and the number
// reported.
void ItemMultipliersHandler::Consume() {
  InventoryHandler* inventory = InventoryHandler::Instance();
  std::string used;
  std::size_t count = 0;
  for (const ItemId id : AppliedIds()) {
    if (inventory && inventory->ConsumeItem(id)) {
      used += ItemIdText(id);
      ++count;
    }
  }
  // Written even when nothing was used, so ids from an earlier match are replaced by an empty
  // text.
  AppPrefs::SetString(kPrefsKey, used);
  if (count > 0) AnalyticsController::LogEvent("MultiplierCount_" + std::to_string(count));
}

// Ownership is not checked, because the stored cards were already taken from the inventory when
// they were used.
void ItemMultipliersHandler::Load() {
  const std::string stored = AppPrefs::GetString(kPrefsKey, "");
  // With nothing stored, the present list is kept as it is, not cleared.
  if (stored.empty()) return;
  std::vector<ItemId> loaded;
  bool skipped = false;
  for (std::string_view rest = stored; !rest.empty();) {
    const auto id = ReadItemId(rest);
    // An unreadable id has no length to step over, so reading ends here. The ids found before it
    // are still attached.
    if (!id) {
      skipped = true;
      break;
    }
    rest.remove_prefix(id->second);
    const ItemInfo* item = CatalogueItem(id->first);
    const bool categoryTaken = item && std::any_of(loaded.begin(), loaded.end(), [&](ItemId other) {
      // Ids enter the loaded list only after passing IsMultiplier, so this lookup finds an item.
      return CatalogueItem(other)->category == item->category;
    });
    if (IsMultiplier(item) && !categoryTaken) {
      loaded.push_back(id->first);
    } else {
      skipped = true;
    }
  }
  if (skipped) engine::DeviceLog().Warning("Multipliers: \"" + engine::QuoteForLog(stored) + "\" holds ids that cannot be attached; they are left out");
  AppliedIds() = std::move(loaded);
}

// Clears the stored text along with the list; otherwise a later Load would attach the finished
// match's cards again.
void ItemMultipliersHandler::Reset() {
  AppliedIds().clear();
  AppPrefs::SetString(kPrefsKey, "");
}

const ItemInfo* ItemMultipliersHandler::GetMultiplier(ItemCategory category) {
  for (const ItemId id : AppliedIds()) {
    const ItemInfo* item = CatalogueItem(id);
    if (item && item->category == category) return item;
  }
  return nullptr;
}

}  // namespace quorrel
