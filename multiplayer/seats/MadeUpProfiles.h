#pragma once
// The profiles of players that are not real accounts: guests fill the bot seats of an online
// match, bots the seats of a match against the computer. Everything but the name and the avatar is
// as a new profile has it. Draws use the device's ordinary random source.
#include "accounts/profile/ProfileInfo.h"

namespace quorrel {

// "Guest" + 1111..9998, an avatar of the free, cash or coin avatars (never an earnable one).
ProfileInfo CreateGuestProfile();
// "Bot" + 11..98, a free avatar.
ProfileInfo CreateBotProfile();

}  // namespace quorrel
