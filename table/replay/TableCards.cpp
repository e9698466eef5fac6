#include "table/replay/TableCards.h"

#include <algorithm>
#include <vector>

#include "table/cards/CardDeck.h"
#include "table/hands/CardHand.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"

namespace quorrel {

namespace {
std::string Joined(const std::vector<std::string>& codes) {
  std::string out;
  for (const auto& code : codes) out += (out.empty() ? "" : " ") + code;
  return out;
}
}  // namespace

std::string DescribeTableCards() {
  std::string out;
  if (const auto* controller = GameController::Instance()) {
    for (const Player* player : controller->players) {
      // A hand as the cards it holds: the order of its slots is only how the seat shows them.
      auto held = player->hand->SerializeHand();
      std::sort(held.begin(), held.end());
      out += std::to_string(player->seatIndex) + ":" + Joined(held) + "|";
    }
  }
  if (const auto* pile = TableHandler::Instance()) out += "pile:" + Joined(pile->SerializeTable()) + "|";
  if (const auto* deck = CardDeck::Instance()) out += "deck:" + Joined(deck->SerializeDeck());
  return out;
}

}  // namespace quorrel
