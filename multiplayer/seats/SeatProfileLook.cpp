/*
 * Turns a profile received from another device into something a seat can draw, without ever
 * failing as a whole. ReadSeatProfile starts from a look filled with defaults and passes it
 * through one reader per field. Each reader overwrites its part only after its checks succeed, so
 * an early return is what keeps the default. The avatar and the frame also need the device's
 * catalogues, while the name and the level do not.
 */
#include "multiplayer/seats/SeatProfileLook.h"

#include "accounts/profile/ProfileInfo.h"
#include "collections/catalogues/CollectionCatalogues.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "multiplayer/MessageChecks.h"
#include "remote_content/localization/LocalizationController.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

constexpr int kMaxLevel = 1000000;

void Note(const std::string& what) { engine::DeviceLog().Warning("Seat profile shown with defaults: " + what); }

// The earnable flag is tested first, so the currency of an earnable avatar plays no part. A
// currency outside the cases gives null, which the caller reports as an unknown avatar.
const std::vector<ProfileAvatarInfo>* AvatarList(const AvatarLists& lists, const ProfileAvatar& avatar) {
  if (avatar.isEarnable) return &lists.earnAvatars;
  switch (avatar.currency) {
    case CurrencyType::None: return &lists.freeAvatars;
    case CurrencyType::Cash: return &lists.cashAvatars;
    case CurrencyType::Coins: return &lists.coinAvatars;
    case CurrencyType::Rupees: return &lists.rupeeAvatars;
  }
  return nullptr;
}

// The lead byte gives the length of each character, and the bytes after it must start with the
// bits 10. For "ë" (C3 AB), C3 >> 5 is 6, so two bytes, and AB >> 6 is 2, so it passes.
bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A byte such as FF matches no lead pattern and gives 0, which would keep the loop from
    // advancing. The second test keeps the inner loop from reading past a character cut off at the
    // end.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    }
    if (lead < 0x20 || lead == 0x7F) return false;  // control characters
    i += length;
  }
  return true;
}

void ReadName(const Json& profile, SeatProfileLook& look) {
  const Json name = profile.value("N", Json());
  if (!name.is_string()) return Note("no name");
  const std::string text = name.get<std::string>();
  // The limit counts bytes, not characters, so accented letters use up more of it.
  if (text.empty() || text.size() > MessageLimits::kMaxNameBytes || !ValidUtf8(text)) {
    return Note("a name of " + std::to_string(text.size()) + " bytes that is empty, too long or not text");
  }
  look.name = text;
}

void ReadAvatar(const Json& profile, const CollectionCatalogues* catalogues, SeatProfileLook& look) {
  const Json map = profile.value("A", Json());
  if (!map.is_object()) return Note("no avatar");
  const auto avatar = ProfileAvatar::FromDictionary(map);
  if (!avatar) return Note("an unreadable avatar: " + avatar.error().message);
  if (avatar.value().id == ProfileAvatar::kSocialPicture) return;  // the picture comes from the social network
  // Without catalogues the index cannot be checked, so the default sprite stays and nothing is
  // logged.
  if (!catalogues) return;
  const auto* list = AvatarList(catalogues->avatars, avatar.value());
  const auto index = static_cast<std::size_t>(avatar.value().id);
  // The order matters: the list is tested for null before its size is read, and a negative id is
  // refused whatever the cast above made of it.
  if (!list || avatar.value().id < 0 || index >= list->size()) return Note("an avatar the catalogue does not know");
  look.avatarSprite = (*list)[index].sprite;
}

void ReadFrame(const Json& profile, const CollectionCatalogues* catalogues, SeatProfileLook& look) {
  // A missing frame reads as "0". The range is only a first filter: "-3" fails here, while
  // "999999" lies below 1048576 and is refused later, when no catalogue entry has that id.
  const auto frame = ReadWholeNumber(profile.value("f", Json("0")), 0, 1 << 20);
  if (!frame) return Note("an unreadable frame");
  if (!catalogues) return;
  for (const AvatarFrameInfo& info : catalogues->frames) {
    if (info.id != frame.value()) continue;
    look.frameSprite = info.sprite;
    return;
  }
  Note("frame " + std::to_string(frame.value()) + " the catalogue does not know");
}

}  // namespace

SeatProfileLook ReadSeatProfile(const Json& profile) {
  SeatProfileLook look;
  look.name = Localized(SeatProfileLook::kDefaultName);  // shown until a usable name is read
  if (!profile.is_object()) {
    Note("the profile is not a map");
    return look;
  }
  const auto& catalogues = DeviceCatalogues();
  const CollectionCatalogues* known = catalogues ? &catalogues.value() : nullptr;
  ReadName(profile, look);
  ReadAvatar(profile, known, look);
  ReadFrame(profile, known, look);
  // A profile without a level is normal, so its absence is not logged; only a level that is
  // present and unreadable is.
  if (profile.contains("L")) {
    if (const auto level = ReadWholeNumber(profile["L"], 1, kMaxLevel)) {
      look.level = static_cast<int>(level.value());
    } else {
      Note("an unreadable level");
    }
  }
  return look;
}

}  // namespace quorrel
