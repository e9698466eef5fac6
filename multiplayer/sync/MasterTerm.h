#pragma once
// Terms of mastership. Every claim of mastership (broadcast "M") opens a new term, one above the
// highest the claimant knows, and the master stamps its term as "m" on every per-turn message and
// snapshot it sends. Between two devices that both act as master the higher term wins, and at the
// same term the lower server index; the other steps down and follows. So a claim lost on the way
// cannot leave two masters: the first message of the new master shows the old one its term has
// passed, and what the old master sends after that is dropped as stale everywhere.
//
// A claim or message without "m" (from a peer that sends none) is of term 0, the term of the
// master a match starts with. Terms start again at 0 with every match.
#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace quorrel {

inline constexpr int kMaxMasterTerm = 1000000;

struct MasterTerm {
  int term = 0;
  int serverIndex = 0;  // of the master; a user without a seat ranks after every seat

  // This master wins over the other: a higher term, or the same term and an earlier seat.
  bool Beats(const MasterTerm& other) const {
    return term > other.term || (term == other.term && serverIndex < other.serverIndex);
  }
};

// A term as it travels: a decimal text (or number) from 0 to kMaxMasterTerm.
engine::Result<int> ReadMasterTerm(const nlohmann::json& value);
// The term of a claim's payload: its "m", or 0 when it has none.
engine::Result<int> ReadClaimTerm(const nlohmann::json& payload);
nlohmann::json ClaimPayload(int term);

}  // namespace quorrel
