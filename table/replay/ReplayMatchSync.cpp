/*
 * Feeds a recorded match to the table one move at a time. StartGame must come first: it makes
 * every seat a remote one, restores the settings and seed, and deals. A seat that has a choice to
 * make then arrives through AskForDiscard, and PlayDue passes it the next code once the pause is
 * over. The first move that does not fit sets failure_, after which no more are played.
 */
#include "table/replay/ReplayMatchSync.h"

#include "engine/core/Device.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"

namespace quorrel {

void ReplayMatchSync::StartGame() {
  GameController* controller = GameController::Instance();
  if (!controller || controller->SeatCount() != 4) {
    failure_ = "the table has no four seats";
    return;
  }
  for (Player* player : controller->players) {
    // Every seat is somebody else's: its moves come from the record, never from a tap or the
    // computer rule.
    auto& seat = seats_[player->seatIndex];
    seat.localIndex = player->seatIndex;
    player->onlinePlayerData = &seat;
    player->isLocal = false;
  }
  auto& settings = MatchSettings::Current();
  settings.IsWildCardEnabled = record_.wild;
  settings.Is2v2 = record_.team;
  // The deal turns the dealer on by one seat and shuffles once from the generator's seed.
  settings.DealerIndex = (record_.dealer + 3) % 4;
  PseudoRandom::SetSeed(record_.seed);
  controller->InitGame();
}

void ReplayMatchSync::AskForDiscard(Player& player) {
  awaiting_ = &player;
  // The pause is counted from the first PlayDue after the request, as no game time is known here.
  dueAt_.reset();
}

void ReplayMatchSync::PlayDue(double gameTime) {
  Player* player = awaiting_.get();
  if (!player || failure_ || AllMovesPlayed()) return;
  if (!dueAt_) dueAt_ = gameTime + kMoveSeconds;
  if (gameTime < *dueAt_) return;
  // Cleared before the move is played, because PlayCard can lead to the next AskForDiscard, whose
  // seat would be wiped by clearing afterwards.
  awaiting_ = nullptr;
  dueAt_.reset();
  const ReplayMove& move = record_.moves[next_];
  const GameController* controller = GameController::Instance();
  const int turn = controller ? controller->turnSerial : 0;
  if (move.seat != player->seatIndex || move.turn != turn) {
    failure_ = "move " + std::to_string(next_ + 1) + " is for seat " + std::to_string(move.seat) + " in turn " +
               std::to_string(move.turn) + ", but seat " + std::to_string(player->seatIndex) + " is on turn " +
               std::to_string(turn);
    return;
  }
  ++next_;
  if (!player->PlayCard(move.code)) {
    // next_ has already moved on, so it is the move's number counted from one.
    failure_ = "move " + std::to_string(next_) + " (\"" + move.code + "\" in turn " + std::to_string(move.turn) +
               ") does not fit the match";
    return;
  }
  if (onPlayed) onPlayed(move);
}

}  // namespace quorrel
