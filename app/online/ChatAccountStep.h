#pragma once
// The game's chat server logs in cloud accounts only (quorrel-cloud signs the logins), so a player
// who never signed in is signed in anonymously before online play connects: the account service's
// guest sign-in, after which the profile, the device check and the uploads run as for any account,
// and a later registration carries the progress over as it does for every guest. Connects that come
// while that sign-in is under way wait for its answer instead of making further accounts; a failed
// one is tried again at the next connect. A sign-in the player asked for that is still under way is
// waited for first, and its account is taken when it succeeds.
#include "multiplayer/matchmaking/ChatServiceHandler.h"

namespace quorrel {

ChatServiceHandler::IdentityStep MakeChatAccountStep();

}  // namespace quorrel
