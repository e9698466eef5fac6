#pragma once
// Starting an event match from the challenge screen, and judging it back at the main menu.
#include <string>

#include "progression/events/ChallengeInfo.h"

namespace quorrel {

// Closes the events list and opens the mode selection; its play action starts the challenge's
// kind of match: solo against bots, a private room of friends against bots, or a team with a
// friend against online players.
void PlayChallenge(const ChallengeInfo& info);
// A friend's team lobby named this challenge (its id as sent) and the pair's match is loading:
// when this player has joined that "Live" challenge and it is not finished, the match is its too.
void PlayInvitedChallenge(const std::string& challengeId);
// At the main menu: an event match that waits to be judged opens its challenge screen for that.
void CheckForChallenge();

}  // namespace quorrel
