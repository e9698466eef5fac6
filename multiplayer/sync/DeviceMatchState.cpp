/*
 * Copies the current device's table into plain values and reduces such a copy to a short hash. The
 * capture reads the table, pile and deck of whichever device is current, so the caller has to
 * enter the scope of the controller's device first. Hands are placed by server index and sorted,
 * so neither local seat numbers nor the order within a hand count; pile and deck keep their order.
 */
#include "multiplayer/sync/DeviceMatchState.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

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
  // A seat whose local index is not on this table adds an empty hand, which keeps the later hands
  // at their server index.
  for (const int local : seats) {
    state.hands.push_back(local >= 0 && local < table->SeatCount()
                              ? Sorted(table->players[static_cast<std::size_t>(local)]->hand->SerializeHand())
                              : std::vector<std::string>{});
  }
  if (auto* pile = TableHandler::Instance()) state.pile = pile->SerializeTable();
  if (auto* deck = CardDeck::Instance()) state.deck = deck->SerializeDeck();
  return state;
}

// Turn and over stay out of the hash. The separators keep groups apart: hands {A} and {B} give
// "A,|B,|", while {A,B} and {} give "A,B,||".
std::string MatchStateHash(const DeviceMatchState& state) {
  std::string text;
  for (const auto& hand : state.hands) {
    for (const auto& code : hand) text += code + ",";
    text += "|";
  }
  for (const auto& code : state.pile) text += code + ",";
  text += "|";
  for (const auto& code : state.deck) text += code + ",";
  text += "|" + std::to_string(state.winner);
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  // The cast keeps a negative char from being sign-extended into the upper bits of the hash.
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

}  // namespace quorrel
