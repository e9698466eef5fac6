#pragma once
// The player's emoticons: which are unlocked and which (at most six) are offered in a match.
// Saved with the profile as the "PurchasedEmoticons" block: "ES" the selection, "EU" the unlocked
// ids. Kept across scene loads.
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "collections/catalogues/CollectibleInfo.h"
#include "collections/handlers/CollectionBlock.h"
#include "collections/handlers/MultiSelection.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class EmoticonsHandler : public engine::Cloneable<EmoticonsHandler>, public engine::DeviceSingleton<EmoticonsHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "PurchasedEmoticons";
  static constexpr std::size_t maxAllowed = 6;
  static constexpr std::int32_t kDefaultIds[] = {0, 1, 2, 3};

  const std::vector<EmoticonInfo>& GetEmoticons() const { return emoticons; }
  const EmoticonInfo* GetEmoticon(std::int32_t id) const;
  // In catalogue order, not selection order.
  std::vector<const EmoticonInfo*> GetSelectedEmoticons() const;
  // Common emoticons are everyone's; the others once unlocked.
  bool IsPurchased(const EmoticonInfo& emoticon) const;
  bool IsSelected(const EmoticonInfo& emoticon) const { return choice.IsSelected(emoticon.id); }
  bool AddSelectedEmoticon(std::int32_t id) { return choice.Add(id); }
  void RemoveSeletedEmoticon(std::int32_t id) { choice.Remove(id); }
  // No currency involved: the stores pay first, rewards give it.
  void PurchaseEmoticon(std::int32_t id) { AddId(choice.unlocked, id); }
  const EmoticonInfo* GetRandomReward(RarityType rarity) const;

  UserData GetPurchasedData(UserData data = UserData::object()) const;
  void SetPurchasedData(const UserData* data);

  std::vector<EmoticonInfo> emoticons;
  MultiSelection choice{maxAllowed, {std::begin(kDefaultIds), std::end(kDefaultIds)}, {}};

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  CollectionBlock block_;
};

}  // namespace quorrel
