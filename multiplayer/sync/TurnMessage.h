#pragma once
// The per-turn message (broadcast "E" and reply "E"): message number "I", shared seed "S", the
// sender's dealer seat "L" (-1 marks the deal), turn number "c", the server index "i" of the seat
// on turn and its actions so far "p". Numbers travel as decimal texts, the seed as a number.
// A message sent by the master also carries its term of mastership "m" (see MasterTerm.h); an
// owner's message about its own seat carries none.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace quorrel {

struct TurnMessage {
  int id = 0;
  std::int32_t seed = 0;
  int dealer = -1;
  int turn = -1;
  int serverIndex = 0;
  std::vector<std::string> actions;
  std::optional<int> term;  // the sender's term of mastership; none from a seat's owner

  bool IsDeal() const { return dealer == -1; }
  nlohmann::json ToJson() const;
};

// A turn action: "-1".."-4" or a card code of the reference deck.
bool IsTurnAction(const std::string& action, const std::vector<std::string>& cardCodes);

// Reads and checks a received message: every field of its type and range, "i" below the number
// of seats, every action a move code or a known card code, and a term, when there is one, in
// range.
engine::Result<TurnMessage> ReadTurnMessage(const nlohmann::json& payload, int seatCount,
                                            const std::vector<std::string>& cardCodes);

}  // namespace quorrel
