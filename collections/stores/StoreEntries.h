#pragma once
// What the collection stores show and do, for each of the six kinds: the entries in sections, the
// texts of the unlock dialog, and what a tap on an entry does to its handler. The stores' screens
// (CollectionStoreUI, CollectibleUnlockUI) are the same for every kind; this is where kinds differ.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "engine/core/Math.h"

namespace quorrel {

enum class CollectionKind { Emoticons, ChatMessages, DeckBacks, Avatars, AvatarFrames, Themes };

struct StoreEntry {
  std::int32_t id = 0;  // avatars: the index in the list that isEarnable and currency name
  bool isEarnable = false;
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
  std::string sprite;     // the picture; empty for messages
  std::string animation;  // emoticons
  float offsetY = 0;
  std::string text;       // messages
  engine::Color tint{1, 1, 1, 1};  // rarity or price kind
  bool owned = false;
  bool selected = false;
};

struct StoreSection {
  std::string title;  // empty: no header
  engine::Color tint{1, 1, 1, 1};
  std::vector<StoreEntry> entries;
};

// Emoticons and messages take several at once; the other kinds one.
bool IsMultiSelect(CollectionKind kind);
// "emoticon", "message", "deck back", "avatar", "frame", "theme".
std::string Noun(CollectionKind kind);
std::string StoreTitle(CollectionKind kind);

// The whole catalogue (frames and themes from their second entry; avatars in the four rarity
// sections), or only the selected entries.
std::vector<StoreSection> StoreSections(CollectionKind kind, bool selectedOnly = false);

// Why an entry cannot be bought; empty when it can.
std::string NotForSaleText(CollectionKind kind, const StoreEntry& entry);
// "Unlock this emoticon with \n1,500 Cash?"
std::string PriceText(CollectionKind kind, const StoreEntry& entry);
// The sentence of the "NOT ENOUGH" question.
std::string NotEnoughText(CollectionKind kind, CurrencyType currency);

// Unlocks the entry in its handler (no currency), and what puts the handler back as it was.
void GrantEntry(CollectionKind kind, const StoreEntry& entry);
std::function<void()> UndoOfGrant(CollectionKind kind);

enum class TapOutcome { Selected, Unselected, Full };
// A tap on an owned entry: a multi-selection adds or removes it, a single selection takes it.
TapOutcome SelectEntry(CollectionKind kind, const StoreEntry& entry);

// The usage events of selecting and unlocking; empty for kinds that send none.
std::string SelectedEvent(CollectionKind kind, const StoreEntry& entry);
std::string PurchasedEvent(CollectionKind kind, const StoreEntry& entry);

}  // namespace quorrel
