/*
 * Copies the device's table into a plain record and reduces that to a 64-bit FNV-1a hash. Hands
 * follow the order of OnlinePlayers and are sorted, so how a device arranges a hand does not
 * matter, while the piles keep their order. The turn and the over flag are captured but not
 * hashed, so records with equal hashes can still compare unequal.
 */
#include "multiplayer/sync/MatchState.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "multiplayer/sync/MultiplayerDataController.h"
#include "table/cards/CardDeck.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"

namespace quorrel {

DeviceMatchState CaptureMatchState(const MultiplayerDataController& controller, int winner) {
  DeviceMatchState state;
  GameController* table = GameController::Instance();
  state.turn = controller.turnCounter;
  state.winner = winner;
  state.over = table && table->phase == TurnPhase::Over;
  if (!table) return state;
  for (const OnlinePlayerData& seat : controller.OnlinePlayers) {
    const int local = seat.localIndex;
    std::vector<std::string> hand;
    // A seat without a valid local index still adds an empty hand, which keeps later hands at
    // their server index.
    if (local >= 0 && local < table->SeatCount()) hand = table->players[static_cast<std::size_t>(local)]->hand->SerializeHand();
    std::sort(hand.begin(), hand.end());
    state.hands.push_back(std::move(hand));
  }
  if (auto* pile = TableHandler::Instance()) state.pile = pile->SerializeTable();
  if (auto* deck = CardDeck::Instance()) state.deck = deck->SerializeDeck();
  return state;
}

std::string MatchStateHash(const DeviceMatchState& state) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto add = [&](const std::string& text) {
    // The cast keeps a negative char from sign-extending into the upper bits.
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash = (hash ^ 0x1f) * 1099511628211ull;  // ends each text, so ["ab","c"] differs from ["a","bc"]
  };
  const auto addList = [&](char tag, const std::vector<std::string>& list) {
    // The tag and count mark where each list starts: an empty hand still adds "H0".
    add(std::string(1, tag) + std::to_string(list.size()));
    for (const auto& code : list) add(code);
  };
  for (const auto& hand : state.hands) addList('H', hand);
  addList('P', state.pile);
  addList('D', state.deck);
  add("W" + std::to_string(state.winner));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace quorrel
