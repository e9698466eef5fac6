/*
 * Turns entries of the avatar lists into profile references: a guest's list is picked by a
 * weighted draw, a bot's is the free one, and a random index then picks the entry.
 */
#include "collections/catalogues/AvatarDraws.h"

namespace quorrel {

namespace {

ProfileAvatar DrawFrom(const std::vector<ProfileAvatarInfo>& list, engine::RandomSource& random) {
  // An empty list gives the default reference and takes no index from the random source.
  if (list.empty()) return ProfileAvatar{};
  return AvatarReference(list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))]);
}

}  // namespace

ProfileAvatar AvatarReference(const ProfileAvatarInfo& avatar) {
  return ProfileAvatar{.id = avatar.id, .isEarnable = avatar.isEarneable, .currency = avatar.isEarneable ? CurrencyType::None : avatar.currency};
}

ProfileAvatar RandomGuestAvatar(const AvatarLists& avatars, engine::RandomSource& random) {
  const float v = random.Value();
  if (v > 0.5f) return DrawFrom(avatars.freeAvatars, random);
  // v = 0.3 lands here, while exactly 0.1 falls through to the coin avatars.
  if (v > 0.1f) return DrawFrom(avatars.cashAvatars, random);
  return DrawFrom(avatars.coinAvatars, random);
}

ProfileAvatar RandomBotAvatar(const AvatarLists& avatars, engine::RandomSource& random) {
  return DrawFrom(avatars.freeAvatars, random);
}

}  // namespace quorrel
