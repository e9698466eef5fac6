#pragma once
// The player's avatars: five lists by price kind, which priced or earnable ones are unlocked,
// and the profile's avatar as the selection. Saved with the profile as the "PurchasedAvatars"
// block: "UM" cash, "UC" coin, "UR" rupee and "UE" earnable unlocked ids. Kept across scene loads.
#include <string>
#include <string_view>
#include <vector>

#include "accounts/profile/ProfileInfo.h"
#include "accounts/profile/UserData.h"
#include "collections/catalogues/CollectionCatalogues.h"
#include "collections/handlers/CollectionBlock.h"
#include "collections/handlers/SavedIds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class ProfileAvatarHandler : public engine::Cloneable<ProfileAvatarHandler>, public engine::DeviceSingleton<ProfileAvatarHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "PurchasedAvatars";

  // The earnable list when isEarnable, else the list of that currency; the free list for None.
  const std::vector<ProfileAvatarInfo>& GetAvatars(bool isEarnable, CurrencyType currency) const;
  const ProfileAvatarInfo* GetAvatar(const ProfileAvatar& reference) const;
  // Empty when the list has no such avatar.
  std::string GetSprite(std::int32_t id, bool isEarnable, CurrencyType currency) const;
  // Free avatars are everyone's; the others once in their kind's unlocked list.
  bool IsLocked(const ProfileAvatarInfo& avatar) const;
  void AvatarPurchased(const ProfileAvatarInfo& avatar);
  // Makes it the profile's avatar and saves the profile.
  void Select(const ProfileAvatar& avatar);
  const ProfileAvatarInfo* GetRandomReward(RarityType rarity) const;
  static RarityType GetRarity(const ProfileAvatarInfo& avatar);
  static engine::Color GetColor(RarityType rarity);
  static engine::Color GetColor(bool isEarnable, CurrencyType currency);

  UserData GetPurchasedData(UserData data = UserData::object()) const;
  void SetPurchasedData(const UserData* data);

  AvatarLists avatars;
  IdList cashUnlocked, coinUnlocked, rupeeUnlocked, earnUnlocked;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  IdList* UnlockedListOf(const ProfileAvatarInfo& avatar);
  const IdList* UnlockedListOf(const ProfileAvatarInfo& avatar) const;
  CollectionBlock block_;
};

}  // namespace quorrel
