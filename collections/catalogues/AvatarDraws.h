#pragma once
// Avatars for made-up players (guests and bots of an online match), drawn from the avatar lists.
#include "accounts/profile/ProfileInfo.h"
#include "collections/catalogues/CollectionCatalogues.h"
#include "engine/core/RandomSource.h"

namespace quorrel {

// The reference of an avatar of a list as a profile stores it.
ProfileAvatar AvatarReference(const ProfileAvatarInfo& avatar);

// With v drawn from [0, 1]: a free avatar when v > 0.5, a cash avatar when 0.1 < v <= 0.5, a coin
// avatar otherwise; never an earnable one. A group without avatars gives the first free avatar.
ProfileAvatar RandomGuestAvatar(const AvatarLists& avatars, engine::RandomSource& random);
// A free avatar.
ProfileAvatar RandomBotAvatar(const AvatarLists& avatars, engine::RandomSource& random);

}  // namespace quorrel
