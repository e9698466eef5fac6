#pragma once
// The master's snapshot of the whole match (reply "F"): the per-turn fields, the discard pile "Z"
// and the draw pile "D" (bottom first), each seat's hand "P" + server index, the state "s" of the
// seat on turn, the play direction "d" and the rules' state "R" (always empty). It shows the
// state before its last listed action, which the receiver performs again.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "multiplayer/sync/TurnMessage.h"

namespace quorrel {

struct MatchSnapshot {
  TurnMessage turn;
  std::vector<std::string> pile;  // the discard pile, bottom first
  std::vector<std::string> deck;  // the draw pile, bottom first
  std::vector<std::vector<std::string>> hands;  // by server index
  nlohmann::json seatState;  // the seat on turn, {"t": "1" or "0"}; null when absent
  int direction = 1;

  nlohmann::json ToJson() const;
};

inline constexpr std::size_t kSnapshotPileLimit = 2;

// Reads a received snapshot and checks it as a whole before any of it may be applied: the turn
// fields as in a per-turn message; every code known; each reference card exactly once across the
// draw pile, the discard pile (at most two) and the hands; every hand five cards, the seat on turn
// five or six; the direction +1 or -1.
engine::Result<MatchSnapshot> ReadMatchSnapshot(const nlohmann::json& payload, int seatCount,
                                                const std::vector<std::string>& cardCodes);

}  // namespace quorrel
