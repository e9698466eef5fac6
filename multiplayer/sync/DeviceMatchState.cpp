#include "multiplayer/sync/DeviceMatchState.h"

#include <algorithm>

#include "multiplayer/sync/MultiplayerDataController.h"
#include "table/cards/CardDeck.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"

namespace quorrel {

namespace {

std::vector<std::string> Sorted(std::vector<std::string> codes) {
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace

DeviceMatchState CaptureDeviceMatchState(const MultiplayerDataController& controller, int winner) {
  DeviceMatchState state;
  GameController* table = GameController::Instance();
  state.turn = controller.turnCounter;
  state.winner = winner;
  state.over = table && table->phase == TurnPhase::Over;
  if (!table) return state;
  std::vector<int> seats;
  if (controller.OnlinePlayers.empty()) {
    for (int seat = 0; seat < table->SeatCount(); ++seat) seats.push_back(seat);
  } else {
    for (const OnlinePlayerData& seat : controller.OnlinePlayers) seats.push_back(seat.localIndex);
  }
  for (const int local : seats) {
    state.hands.push_back(local >= 0 && local < table->SeatCount()
                              ? Sorted(table->players[static_cast<std::size_t>(local)]->hand->SerializeHand())
                              : std::vector<std::string>{});
  }
  if (auto* pile = TableHandler::Instance()) state.pile = pile->SerializeTable();
  if (auto* deck = CardDeck::Instance()) state.deck = deck->SerializeDeck();
  return state;
}

}  // namespace quorrel
