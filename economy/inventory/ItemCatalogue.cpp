/*
 * Turns the catalogue's JSON text into item records and refuses the whole text at the first fault.
 * Each record is read and checked alone, then compared with the ids accepted before it; once all
 * are read, the items the code relies on are looked up. Errors travel back as results whose
 * message starts with the path. The device's copy is read on first request and kept, whether it
 * succeeded or failed.
 */
#include "economy/inventory/ItemCatalogue.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "accounts/profile/UserData.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

engine::Error Fault(std::string_view path, const std::string& what) {
  return engine::Error{std::string(path) + ": " + what};
}

// An enumerator by name; absent means the enumeration's first value.
template <NamedEnum Enum>
std::optional<Enum> ReadName(const UserData& entry, const char* key) {
  // Absent and wrong must stay apart: a missing key gives the first enumerator, while a value that
  // is not text or not a known name gives no value, which ReadItem reports as a fault.
  if (!entry.contains(key)) return static_cast<Enum>(0);
  const auto text = ReadText(entry, key);
  return text ? ParseEnum<Enum>(*text) : std::nullopt;
}

// Gives 0 for an absent key and no value for an unusable number, so a price of -5 is reported
// rather than taken as free.
std::optional<std::int32_t> ReadNumber(const UserData& entry, const char* key) {
  if (!entry.contains(key)) return 0;
  return ReadInt(entry, key, 0);
}

engine::Result<ItemInfo> ReadItem(const UserData& entry, const std::string& where, std::string_view path) {
  if (!entry.is_object()) return Fault(path, where + "must be an object");
  ItemInfo item;
  const auto name = ReadText(entry, "name");
  if (!name || name->empty()) return Fault(path, where + "needs a \"name\"");
  item.name = *name;
  const auto idText = ReadText(entry, "id");
  const auto id = idText ? ReadItemId(*idText) : std::nullopt;
  // The id has to use up the whole text. "XY" reads as X with a length of 1 against a size of 2,
  // so it is refused instead of being cut to X.
  if (!id || id->second != idText->size()) return Fault(path, where + "\"id\" must be one character");
  item.id = id->first;
  item.description = ReadText(entry, "description").value_or("");
  item.sprite = ReadText(entry, "sprite").value_or("");
  const auto currency = ReadName<CurrencyType>(entry, "currency");
  const auto unlockCurrency = ReadName<CurrencyType>(entry, "unlockCurrency");
  const auto category = ReadName<ItemCategory>(entry, "category");
  if (!currency || !unlockCurrency) return Fault(path, where + "names an unknown currency");
  if (!category) return Fault(path, where + "names an unknown category");
  const auto cost = ReadNumber(entry, "cost");
  const auto unlockCost = ReadNumber(entry, "unlockCost");
  const auto itemValue = entry.contains("itemValue") ? ReadInt(entry, "itemValue") : std::optional<std::int32_t>(0);
  if (!cost || !unlockCost || !itemValue) return Fault(path, where + "prices must be whole numbers from 0");
  // The store price and the unlock price are checked separately. A cost of 5 without a currency
  // fails, but a cost of 0 passes with or without one.
  if ((*cost > 0 && *currency == CurrencyType::None) || (*unlockCost > 0 && *unlockCurrency == CurrencyType::None)) {
    return Fault(path, where + "a price above 0 needs a currency");
  }
  item.currency = *currency;
  item.unlockCurrency = *unlockCurrency;
  item.category = *category;
  item.cost = *cost;
  item.unlockCost = *unlockCost;
  item.itemValue = *itemValue;
  return item;
}

}  // namespace

engine::Result<std::vector<ItemInfo>> ParseItemCatalogue(std::string_view json, std::string_view path) {
  // With exceptions switched off, malformed JSON yields a discarded value. That is not an array,
  // so broken text and a document of another kind end in the same error.
  const UserData document = UserData::parse(json, nullptr, false);
  if (!document.is_array()) return Fault(path, "must be a JSON list of items");
  std::vector<ItemInfo> items;
  for (std::size_t i = 0; i < document.size(); ++i) {
    auto item = ReadItem(document[i], "item " + std::to_string(i) + ": ", path);
    if (!item) return item.error();
    // Only earlier records are in the list at this point, so the second user of an id is the one
    // named in the error.
    const bool taken = std::any_of(items.begin(), items.end(), [&](const ItemInfo& other) { return other.id == item.value().id; });
    if (taken) return Fault(path, "item " + std::to_string(i) + ": the id " + ItemIdText(item.value().id) + " is used twice");
    items.push_back(std::move(item).value());
  }
  // The flag tells whether the item must also be a scratch card; R and H may have any category.
  // The order decides which missing item is reported first.
  constexpr std::array<std::pair<ItemId, bool>, 5> kRequired = {
      {{u'R', false}, {u'H', false}, {u'S', true}, {u'G', true}, {u'L', true}}};
  for (const auto& [id, isScratch] : kRequired) {
    const auto it = std::find_if(items.begin(), items.end(), [wanted = id](const ItemInfo& item) { return item.id == wanted; });
    if (it == items.end()) return Fault(path, "has no item " + ItemIdText(id));
    if (isScratch && it->category != ItemCategory::ScratchCard) {
      return Fault(path, "the item " + ItemIdText(id) + " must be a scratch card");
    }
  }
  return items;
}

// The result lives in the device's static storage, so each device has its own. Callers get a
// reference to the stored result and must test it for an error before using the list.
const engine::Result<std::vector<ItemInfo>>& DeviceItemCatalogue() {
  struct CatalogueSlot {
    std::optional<engine::Result<std::vector<ItemInfo>>> catalogue;
  };
  engine::Device& device = engine::Device::Current();
  auto& slot = device.Static<CatalogueSlot>();
  // A stored error fills the slot as well, so a failed read is not tried again on later calls.
  if (!slot.catalogue) {
    auto text = device.GetResources().ReadText(kItemCataloguePath, ".json");
    slot.catalogue.emplace(text ? ParseItemCatalogue(text.value(), kItemCataloguePath)
                                : engine::Result<std::vector<ItemInfo>>(text.error()));
  }
  return *slot.catalogue;
}

}  // namespace quorrel
