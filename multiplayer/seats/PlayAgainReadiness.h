#pragma once
// Whether a finished match can start again, judged from the seat flags alone (the one record of
// who asked, who is a bot and who is still in the room): seats that are bots and not timed out
// never have to ask; every other seat must have asked; one whose player is out of the room ends
// the waiting.
#include <vector>

#include "table/match/OnlinePlayerData.h"

namespace quorrel {

enum class PlayAgainVerdict {
  Waiting,     // some human seat has not asked yet
  AllAsked,    // every seat that must ask has asked
  PlayerLeft,  // a seat that must ask has lost its player
};

// The seats that must ask (their local seats), and the verdict, walking the master's order.
bool MustAskForPlayAgain(const OnlinePlayerData& seat);
PlayAgainVerdict JudgePlayAgain(const std::vector<OnlinePlayerData>& seats);

}  // namespace quorrel
