/*
 * Answers which avatars exist, which are locked and which can be drawn as a reward, and keeps the
 * unlocked ids in the saved profile. An avatar is known by its price kind and its id together, so
 * a lookup first picks the list of the kind and then searches it for the id. IsLocked and
 * AvatarPurchased both find the unlocked list through UnlockedListOf, so a purchase lands where
 * the lock test looks. The block registered in Awake copies the four unlocked lists to and from
 * the profile data. The selected avatar is not held here: Select writes it straight into the
 * profile.
 */
#include "collections/handlers/ProfileAvatarHandler.h"

#include "accounts/profile/ProfileHandler.h"
#include "collections/catalogues/RarityColors.h"
#include "collections/handlers/CatalogueLookup.h"

namespace quorrel {

namespace {
constexpr std::string_view kOwner = "Avatars";
}  // namespace

void ProfileAvatarHandler::Awake() {
  RegisterInstance(this);
  // When the catalogues are not available the lists stay empty, and lookups and draws then find
  // nothing.
  if (const auto& catalogues = DeviceCatalogues()) avatars = catalogues.value().avatars;
  // Both callbacks hold this, so the registration must not outlive the handler; OnDestroy takes it
  // back.
  block_.Register(kPrefsKey, [this](UserData data) { return GetPurchasedData(std::move(data)); },
                  [this](const UserData* data) { SetPurchasedData(data); });
}

void ProfileAvatarHandler::OnDestroy() {
  block_.Unregister();
  ClearInstance(this);
}

const std::vector<ProfileAvatarInfo>& ProfileAvatarHandler::GetAvatars(bool isEarnable, CurrencyType currency) const {
  if (isEarnable) return avatars.earnAvatars;
  switch (currency) {
    case CurrencyType::Cash: return avatars.cashAvatars;
    case CurrencyType::Coins: return avatars.coinAvatars;
    case CurrencyType::Rupees: return avatars.rupeeAvatars;
    default: return avatars.freeAvatars;
  }
}

const ProfileAvatarInfo* ProfileAvatarHandler::GetAvatar(const ProfileAvatar& reference) const {
  return FindEntry(GetAvatars(reference.isEarnable, reference.currency), reference.id);
}

std::string ProfileAvatarHandler::GetSprite(std::int32_t id, bool isEarnable, CurrencyType currency) const {
  const ProfileAvatarInfo* avatar = FindEntry(GetAvatars(isEarnable, currency), id);
  return avatar ? avatar->sprite : std::string();
}

IdList* ProfileAvatarHandler::UnlockedListOf(const ProfileAvatarInfo& avatar) {
  // The const overload makes the choice for both. Casting const away is allowed here because this
  // overload can only be called on a handler that is not const.
  return const_cast<IdList*>(std::as_const(*this).UnlockedListOf(avatar));
}

const IdList* ProfileAvatarHandler::UnlockedListOf(const ProfileAvatarInfo& avatar) const {
  // Earnable is tested before the currency, as in GetAvatars: an earnable avatar that also names
  // Coins belongs to earnUnlocked, not to coinUnlocked.
  if (avatar.isEarneable) return &earnUnlocked;
  switch (avatar.currency) {
    case CurrencyType::Cash: return &cashUnlocked;
    case CurrencyType::Coins: return &coinUnlocked;
    case CurrencyType::Rupees: return &rupeeUnlocked;
    // No list exists for such an avatar. IsLocked takes the null as locked, and AvatarPurchased
    // then records nothing.
    default: return nullptr;
  }
}

bool ProfileAvatarHandler::IsLocked(const ProfileAvatarInfo& avatar) const {
  // Only an avatar that is not earnable can be free. One with cost 0 in Coins is open to everyone,
  // one with cost 500 in Coins needs its id in coinUnlocked, and an earnable one with cost 0 still
  // needs its id in earnUnlocked.
  if (!avatar.isEarneable && (avatar.cost <= 0 || avatar.currency == CurrencyType::None)) return false;
  const IdList* unlocked = UnlockedListOf(avatar);
  return !unlocked || !HasId(*unlocked, avatar.id);
}

void ProfileAvatarHandler::AvatarPurchased(const ProfileAvatarInfo& avatar) {
  // Free avatars leave here too, so their ids do not get into the saved lists.
  if (!IsLocked(avatar)) return;
  if (IdList* unlocked = UnlockedListOf(avatar)) AddId(*unlocked, avatar.id);
}

void ProfileAvatarHandler::Select(const ProfileAvatar& avatar) {
  if (ProfileHandler* profile = ProfileHandler::Instance()) {
    // Whether the avatar is unlocked is not tested here; that is up to the caller. Without a
    // ProfileHandler the choice is dropped.
    profile->Profile().avatar = avatar;
    profile->SaveProfile();
  }
}

const ProfileAvatarInfo* ProfileAvatarHandler::GetRandomReward(RarityType rarity) const {
  // The draw is by list; the rupee list is never drawn. An empty list falls back as any draw.
  for (int r = static_cast<int>(rarity); r >= 0; --r) {
    // Any rarity other than Rare and Legendary draws from the cash avatars. When the list of the
    // asked rarity is empty, the loop steps down one rarity value at a time until a list has
    // entries.
    const auto& list = r == static_cast<int>(RarityType::Rare)        ? avatars.coinAvatars
                       : r == static_cast<int>(RarityType::Legendary) ? avatars.earnAvatars
                                                                      : avatars.cashAvatars;
    // The pointer leads into avatars, so it holds only as long as that list is not changed.
    if (!list.empty()) return &list[static_cast<std::size_t>(engine::CurrentDevice().Random().Range(0, static_cast<int>(list.size())))];
  }
  return nullptr;
}

RarityType ProfileAvatarHandler::GetRarity(const ProfileAvatarInfo& avatar) {
  // This is not the reverse of the draw above: a cash avatar drawn for Common is still Classified
  // here, and rupee avatars count as Legendary although they are not drawn.
  if (avatar.isEarneable || avatar.currency == CurrencyType::Rupees) return RarityType::Legendary;
  if (avatar.currency == CurrencyType::Cash) return RarityType::Classified;
  if (avatar.currency == CurrencyType::Coins) return RarityType::Rare;
  return RarityType::Common;
}

engine::Color ProfileAvatarHandler::GetColor(RarityType rarity) { return RarityColor(rarity); }

engine::Color ProfileAvatarHandler::GetColor(bool isEarnable, CurrencyType currency) { return PriceKindColor(isEarnable, currency); }

UserData ProfileAvatarHandler::GetPurchasedData(UserData data) const {
  // An empty list writes no member, and SetPurchasedData reads a missing member as an empty list,
  // so the two agree.
  WriteIdListIfAny(data, "UM", cashUnlocked);
  WriteIdListIfAny(data, "UC", coinUnlocked);
  WriteIdListIfAny(data, "UR", rupeeUnlocked);
  WriteIdListIfAny(data, "UE", earnUnlocked);
  return data;
}

void ProfileAvatarHandler::SetPurchasedData(const UserData* data) {
  // Each list is replaced, not merged. With null data all four become empty, so unlocks of a
  // profile loaded earlier do not linger.
  const auto read = [&](std::string_view key) { return data ? ReadIdList(*data, key, kOwner).value_or(IdList{}) : IdList{}; };
  cashUnlocked = read("UM");
  coinUnlocked = read("UC");
  rupeeUnlocked = read("UR");
  earnUnlocked = read("UE");
}

}  // namespace quorrel
