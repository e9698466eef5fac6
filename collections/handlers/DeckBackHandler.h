#pragma once
// The player's deck backs: which are unlocked and the one the cards wear. Saved with the profile
// as the "DeckBacks" block: "BS" the selected id, "BU" the unlocked ids. Kept across scene loads.
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "collections/catalogues/CollectibleInfo.h"
#include "collections/handlers/CollectionBlock.h"
#include "collections/handlers/SingleSelection.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class DeckBackHandler : public engine::Cloneable<DeckBackHandler>, public engine::DeviceSingleton<DeckBackHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "DeckBacks";

  const std::vector<DeckBackInfo>& GetDeckBacks() const { return deckBacks; }
  // Finds a deck back by id.
  const DeckBackInfo* GetEmoticon(std::int32_t id) const;
  // The selected deck back, or the default one when the selected id is not in the catalogue.
  const DeckBackInfo* GetSelectedDeckBack() const;
  bool IsPurchased(const DeckBackInfo& deckBack) const;
  bool IsSelected(const DeckBackInfo& deckBack) const { return choice.selected == deckBack.id; }
  void Select(std::int32_t id) { choice.selected = id; }
  void PurchaseDeckBack(std::int32_t id) { AddId(choice.unlocked, id); }
  const DeckBackInfo* GetRandomReward(RarityType rarity) const;

  UserData GetPurchasedData(UserData data = UserData::object()) const;
  void SetPurchasedData(const UserData* data);

  std::vector<DeckBackInfo> deckBacks;
  SingleSelection choice;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  CollectionBlock block_;
};

}  // namespace quorrel
