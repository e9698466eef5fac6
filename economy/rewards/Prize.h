#pragma once
// One prize of a reward dispenser: an amount of a currency, inventory items, or one collectible
// (avatar, quick-chat message, deck back, emoticon). Prizes that are owed are stored as short
// texts ("c:2:500" 500 coins, "i:76:1" one legendary scratch card, "a:3:1:0" earnable avatar 3,
// "m:12", "d:4", "e:9").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "collections/stores/StoreEntries.h"
#include "common/Enums.h"
#include "economy/inventory/ItemInfo.h"

namespace quorrel {

enum class PrizeKind { Currency, Item, Avatar, ChatMessage, DeckBack, Emoticon };

struct Prize {
  PrizeKind kind = PrizeKind::Currency;
  CurrencyType currency = CurrencyType::None;  // a currency prize; an avatar's price list
  std::int32_t amount = 0;                     // currency amount or item count
  ItemId item = 0;
  std::int32_t id = 0;       // the collectible's id
  bool isEarnable = false;   // an avatar's list

  static Prize Currency(CurrencyType currency, std::int32_t amount) {
    return {.kind = PrizeKind::Currency, .currency = currency, .amount = amount};
  }
  static Prize Item(ItemId item, std::int32_t count = 1) { return {.kind = PrizeKind::Item, .amount = count, .item = item}; }

  std::string ToText() const;
  // None for a text that is not a prize this build can pay (unknown kind, bad numbers, a count
  // or amount not above 0, an unknown currency).
  static std::optional<Prize> FromText(std::string_view text);
  friend bool operator==(const Prize&, const Prize&) = default;
};

// Pays the prize to the wallet, the inventory or the collection (in memory; callers save). False
// when it could not be paid (a refused amount, a collectible the catalogue lacks).
bool PayPrize(const Prize& prize);

// How a collectible prize looks, for the store cells' look (ShowEntryLook); none for currency and
// items.
std::optional<StoreEntry> PrizeLook(const Prize& prize);
// "500 Coins", "Legendary Scratch Card", "a new avatar", ...
std::string PrizeName(const Prize& prize);
// The picture of a currency's icon ("UI/Coin").
std::string CurrencyIcon(CurrencyType currency);

}  // namespace quorrel
