/*
 * Holds the emoticon catalogue together with the player's selected and unlocked ids. Awake copies
 * the catalogue and registers the callbacks through which the profile saves and loads those ids,
 * and OnDestroy withdraws them. Ownership and reward draws depend on an entry's rarity and not on
 * its price.
 */
#include "collections/handlers/EmoticonsHandler.h"

#include "collections/catalogues/CollectionCatalogues.h"
#include "collections/handlers/CatalogueLookup.h"

namespace quorrel {

namespace {
constexpr std::string_view kSelectedKey = "ES";
constexpr std::string_view kUnlockedKey = "EU";
constexpr std::string_view kOwner = "Emoticons";

IdList Defaults() { return {std::begin(EmoticonsHandler::kDefaultIds), std::end(EmoticonsHandler::kDefaultIds)}; }

// A missing or empty list gives the defaults.
IdList ListOrDefaults(const UserData& data, std::string_view key) {
  auto ids = ReadIdList(data, key, kOwner);
  // The fallback also covers a list whose elements were all skipped: "ES" holding just "x" yields
  // no ids and so becomes 0 to 3.
  return ids && !ids->empty() ? *ids : Defaults();
}
}  // namespace

void EmoticonsHandler::Awake() {
  RegisterInstance(this);
  if (const auto& catalogues = DeviceCatalogues()) emoticons = catalogues.value().emoticons;
  block_.Register(kPrefsKey, [this](UserData data) { return GetPurchasedData(std::move(data)); },
                  [this](const UserData* data) { SetPurchasedData(data); });
}

void EmoticonsHandler::OnDestroy() {
  block_.Unregister();
  ClearInstance(this);
}

const EmoticonInfo* EmoticonsHandler::GetEmoticon(std::int32_t id) const { return FindEntry(emoticons, id); }

std::vector<const EmoticonInfo*> EmoticonsHandler::GetSelectedEmoticons() const { return EntriesIn(emoticons, choice.selected); }

bool EmoticonsHandler::IsPurchased(const EmoticonInfo& emoticon) const {
  return emoticon.rarity == RarityType::Common || HasId(choice.unlocked, emoticon.id);
}

const EmoticonInfo* EmoticonsHandler::GetRandomReward(RarityType rarity) const {
  return DrawReward<EmoticonInfo>(emoticons, rarity, [](const EmoticonInfo& e, RarityType r) { return e.rarity == r; });
}

UserData EmoticonsHandler::GetPurchasedData(UserData data) const {
  WriteIdListIfAny(data, kSelectedKey, choice.selected);
  WriteIdListIfAny(data, kUnlockedKey, choice.unlocked);
  return data;
}

void EmoticonsHandler::SetPurchasedData(const UserData* data) {
  // An empty selection is left out when saving, so it comes back as the defaults on the next load.
  choice.selected = data ? ListOrDefaults(*data, kSelectedKey) : Defaults();
  // The defaults replace an empty list but are not merged into a filled one: "EU" holding "7"
  // gives 7 alone.
  choice.unlocked = data ? ListOrDefaults(*data, kUnlockedKey) : Defaults();
  // Applied after reading, since the stored list may be longer than the limit.
  choice.Truncate();
}

}  // namespace quorrel
