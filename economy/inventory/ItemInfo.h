#pragma once
// One entry of the item catalogue, and the item ids the code relies on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/Enums.h"

namespace quorrel {

// An item is named by one 16-bit character (outside the surrogate range).
using ItemId = char16_t;

struct ItemInfo {
  std::string name;         // upper-cased as a header; without its blanks in event names
  ItemId id = 0;
  std::string description;
  CurrencyType currency = CurrencyType::None;  // of the store price
  std::int32_t cost = 0;                       // 0: not sold in the store
  std::string sprite;                          // resource path of its picture
  ItemCategory category = ItemCategory::None;
  std::int32_t itemValue = 0;  // scratch cards: the face; multipliers: the factor
  CurrencyType unlockCurrency = CurrencyType::None;  // of the price to scratch
  std::int32_t unlockCost = 0;                       // 0: scratching is free
};

// The item's name upper-cased, as the item popups head it.
std::string ItemHeader(const ItemInfo& item);

// The id as UTF-8 text, and the id at the start of a text with the bytes it took.
std::string ItemIdText(ItemId id);
std::optional<std::pair<ItemId, std::size_t>> ReadItemId(std::string_view text);

}  // namespace quorrel
