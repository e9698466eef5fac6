/*
 * Reads master terms through one range check and writes them as text, so a claim of term 3 travels
 * as {"m": "3"}.
 */
#include "multiplayer/sync/MasterTerm.h"

#include <string>

#include "multiplayer/MessageChecks.h"

namespace quorrel {

engine::Result<int> ReadMasterTerm(const nlohmann::json& value) {
  auto read = ReadWholeNumber(value, 0, kMaxMasterTerm);
  if (!read) return read.error();
  return static_cast<int>(read.value());
}

// Only a missing "m" gives 0; a malformed one is an error.
engine::Result<int> ReadClaimTerm(const nlohmann::json& payload) {
  if (!payload.is_object() || !payload.contains("m")) return 0;
  return ReadMasterTerm(payload.at("m"));
}

nlohmann::json ClaimPayload(int term) { return nlohmann::json{{"m", std::to_string(term)}}; }

}  // namespace quorrel
