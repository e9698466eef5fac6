/*
 * Scans the seats once, skipping bots that have not timed out, and lets a lost player outrank a
 * missing request.
 */
#include "multiplayer/seats/PlayAgainReadiness.h"

namespace quorrel {

bool MustAskForPlayAgain(const OnlinePlayerData& seat) { return !seat.isBot || seat.isTimedOut; }

PlayAgainVerdict JudgePlayAgain(const std::vector<OnlinePlayerData>& seats) {
  if (seats.empty()) return PlayAgainVerdict::PlayerLeft;  // no match to play again
  bool allAsked = true;
  for (const OnlinePlayerData& seat : seats) {
    if (!MustAskForPlayAgain(seat)) continue;
    // Waiting cannot be returned yet, since a later seat may have lost its player.
    if (!seat.hasAskedForPlayAgain) allAsked = false;
    if (!seat.isConnected) return PlayAgainVerdict::PlayerLeft;
  }
  return allAsked ? PlayAgainVerdict::AllAsked : PlayAgainVerdict::Waiting;
}

}  // namespace quorrel
