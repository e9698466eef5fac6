/*
 * Keeps the catalogue's deck backs beside one selected id and a list of unlocked ids. Awake fills
 * the list and registers the profile block, whose callbacks have choice read or write itself;
 * OnDestroy withdraws both the block and the instance. The selected id is not checked when it is
 * set, only resolved against the list when the deck back is asked for.
 */
#include "collections/handlers/DeckBackHandler.h"

#include "collections/catalogues/CollectionCatalogues.h"
#include "collections/handlers/CatalogueLookup.h"

namespace quorrel {

void DeckBackHandler::Awake() {
  RegisterInstance(this);
  if (const auto& catalogues = DeviceCatalogues()) deckBacks = catalogues.value().deckBacks;
  block_.Register(kPrefsKey, [this](UserData data) { return GetPurchasedData(std::move(data)); },
                  [this](const UserData* data) { SetPurchasedData(data); });
}

void DeckBackHandler::OnDestroy() {
  block_.Unregister();
  ClearInstance(this);
}

const DeckBackInfo* DeckBackHandler::GetEmoticon(std::int32_t id) const { return FindEntry(deckBacks, id); }

const DeckBackInfo* DeckBackHandler::GetSelectedDeckBack() const {
  const DeckBackInfo* selected = FindEntry(deckBacks, choice.selected);
  // A selected id that the list lacks falls back to entry 0. The result is still null when entry 0
  // is missing too, as it is while the list is empty.
  return selected ? selected : FindEntry(deckBacks, 0);
}

bool DeckBackHandler::IsPurchased(const DeckBackInfo& deckBack) const {
  const bool free = !deckBack.isEarneable && (deckBack.currency == CurrencyType::None || deckBack.cost == 0);
  return free || HasId(choice.unlocked, deckBack.id);
}

const DeckBackInfo* DeckBackHandler::GetRandomReward(RarityType rarity) const {
  return DrawReward<DeckBackInfo>(deckBacks, rarity, [](const DeckBackInfo& d, RarityType r) {
    // Rarities not named here draw from the cash deck backs, unlike the chat messages, where they
    // draw from the earnable ones.
    switch (r) {
      case RarityType::Rare: return !d.isEarneable && d.currency == CurrencyType::Coins;
      case RarityType::Legendary: return d.isEarneable;
      default: return !d.isEarneable && d.currency == CurrencyType::Cash;
    }
  });
}

UserData DeckBackHandler::GetPurchasedData(UserData data) const {
  choice.Write(data, "BS", "BU");
  return data;
}

void DeckBackHandler::SetPurchasedData(const UserData* data) { choice.Read(data, "BS", "BU", "Deck backs"); }

}  // namespace quorrel
