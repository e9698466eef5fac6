/*
 * Turns a match snapshot into one flat JSON object and back. Reading starts with the turn fields,
 * because the hand check needs the turn's server index, then takes both piles, the hands, the seat
 * state and the direction. One set of seen codes spans piles and hands, which is how a card in two
 * places is found. The first failed check returns an error, so a caller gets a whole snapshot or
 * none.
 */
#include "multiplayer/sync/MatchSnapshot.h"

#include <algorithm>
#include <set>

#include "multiplayer/MessageChecks.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

// A missing or null key reads as an empty list, so an absent hand gets through here and fails
// later on its card count.
engine::Result<std::vector<std::string>> ReadCodes(const Json& payload, const std::string& key) {
  const auto found = payload.find(key);
  if (found == payload.end() || found->is_null()) return std::vector<std::string>{};
  if (!found->is_array()) return engine::Error{"\"" + key + "\" is not a list"};
  std::vector<std::string> codes;
  for (const Json& code : *found) {
    if (!code.is_string()) return engine::Error{"\"" + key + "\" holds a value that is not a card code"};
    codes.push_back(code.get<std::string>());
  }
  return codes;
}

}  // namespace

Json MatchSnapshot::ToJson() const {
  Json out = turn.ToJson();
  out["Z"] = pile;
  out["D"] = deck;
  for (std::size_t k = 0; k < hands.size(); ++k) out["P" + std::to_string(k)] = hands[k];
  if (!seatState.is_null()) out["s"] = seatState;
  out["d"] = std::to_string(direction);
  out["R"] = Json::object();
  return out;
}

engine::Result<MatchSnapshot> ReadMatchSnapshot(const Json& payload, int seatCount,
                                                const std::vector<std::string>& cardCodes) {
  auto turn = ReadTurnMessage(payload, seatCount, cardCodes);
  if (!turn) return turn.error();
  MatchSnapshot snapshot;
  snapshot.turn = std::move(turn.value());

  std::set<std::string> seen;
  const auto take = [&](const std::vector<std::string>& codes) -> engine::Status {
    for (const std::string& code : codes) {
      if (std::find(cardCodes.begin(), cardCodes.end(), code) == cardCodes.end()) {
        // The code comes from the message and may be any length, so the error quotes at most 16
        // characters.
        return engine::Error{"unknown card code \"" + code.substr(0, 16) + "\""};
      }
      if (!seen.insert(code).second) return engine::Error{"card " + code + " is in two places"};
    }
    return {};
  };

  auto pile = ReadCodes(payload, "Z");
  if (!pile) return pile.error();
  if (pile.value().size() > kSnapshotPileLimit) return engine::Error{"the discard pile holds more than two cards"};
  auto deck = ReadCodes(payload, "D");
  if (!deck) return deck.error();
  // Checks the lists in place through pointers, so it must run before the moves below.
  for (const auto* codes : {&pile.value(), &deck.value()}) {
    if (auto status = take(*codes); !status) return status.error();
  }
  snapshot.pile = std::move(pile.value());
  snapshot.deck = std::move(deck.value());

  for (int k = 0; k < seatCount; ++k) {
    auto hand = ReadCodes(payload, "P" + std::to_string(k));
    if (!hand) return hand.error();
    const std::size_t held = hand.value().size();
    const bool onTurn = k == snapshot.turn.serverIndex;
    // With serverIndex 2, seat 2 may hold five or six cards, while six in seat 1 is an error.
    if (held != 5 && !(onTurn && held == 6)) {
      return engine::Error{"the hand of server index " + std::to_string(k) + " holds " + std::to_string(held) + " cards"};
    }
    if (auto status = take(hand.value()); !status) return status.error();
    snapshot.hands.push_back(std::move(hand.value()));
  }
  // Codes in the set are known and distinct, so equal sizes mean none is missing, provided
  // cardCodes has no repeats. With four hands of five and two discards, the draw pile must hold
  // cardCodes.size() - 22.
  if (seen.size() != cardCodes.size()) return engine::Error{"cards are missing from the snapshot"};

  if (const auto state = payload.find("s"); state != payload.end() && !state->is_null()) {
    const auto flag = state->is_object() ? state->find("t") : state->end();
    // The object test comes first, so flag is dereferenced only when "t" was found.
    if (!state->is_object() || flag == state->end() || !flag->is_string() || (*flag != "1" && *flag != "0")) {
      return engine::Error{"\"s\" is not a seat state"};
    }
    snapshot.seatState = *state;
  }
  if (const auto direction = payload.find("d"); direction != payload.end()) {
    auto read = ReadWholeNumber(*direction, -1, 1);
    // The range -1 to 1 lets zero through, so it is refused separately.
    if (!read || read.value() == 0) return engine::Error{"\"d\" is not a play direction"};
    snapshot.direction = static_cast<int>(read.value());
  }
  return snapshot;
}

}  // namespace quorrel
