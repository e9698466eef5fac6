/*
 * Turns a turn message into JSON and back, and lets nothing through that is out of range.
 * ReadTurnMessage checks the numbers first, then the actions, then the optional term, and returns
 * the first error it meets, so a caller gets either a complete message or none. The number of
 * seats and the card codes come from the caller, because the ranges depend on the table.
 */
#include "multiplayer/sync/TurnMessage.h"

#include <algorithm>
#include <limits>

#include "multiplayer/MessageChecks.h"
#include "multiplayer/sync/MasterTerm.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

// Writes out only on success and puts the key in front of the error, so a refusal names its field.
engine::Status ReadInto(const Json& payload, const char* key, long long min, long long max, long long& out) {
  if (!payload.contains(key)) return engine::Error{std::string("\"") + key + "\" is missing"};
  auto read = ReadWholeNumber(payload.at(key), min, max);
  if (!read) return engine::Error{std::string("\"") + key + "\" " + read.error().message};
  out = read.value();
  return {};
}

}  // namespace

Json TurnMessage::ToJson() const {
  Json out{{"I", std::to_string(id)},   {"S", seed},
           {"L", std::to_string(dealer)}, {"c", std::to_string(turn)},
           {"i", std::to_string(serverIndex)}, {"p", actions}};
  // The key is left out when there is no term; a reader takes its absence as an owner's message.
  if (term) out["m"] = std::to_string(*term);
  return out;
}

bool IsTurnAction(const std::string& action, const std::vector<std::string>& cardCodes) {
  if (action == "-1" || action == "-2" || action == "-3" || action == "-4") return true;
  return std::find(cardCodes.begin(), cardCodes.end(), action) != cardCodes.end();
}

engine::Result<TurnMessage> ReadTurnMessage(const Json& payload, int seatCount, const std::vector<std::string>& cardCodes) {
  if (!payload.is_object()) return engine::Error{"the message is not a map"};
  // Without seats the range of "i" would be 0 to -1, so this gets an error of its own.
  if (seatCount <= 0) return engine::Error{"no seat list yet"};
  long long id = 0, seed = 0, dealer = 0, turn = 0, serverIndex = 0;
  // The braces run all five reads before the loop looks at the first result. With four seats "L"
  // may be -1 to 3 and "i" 0 to 3. These bounds also ensure that the narrowing casts below lose
  // nothing.
  for (engine::Status status : {ReadInto(payload, "I", 1, std::numeric_limits<std::int32_t>::max(), id),
                                ReadInto(payload, "S", std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), seed),
                                ReadInto(payload, "L", -1, seatCount - 1, dealer),
                                ReadInto(payload, "c", -1, MessageLimits::kMaxTurn, turn),
                                ReadInto(payload, "i", 0, seatCount - 1, serverIndex)}) {
    if (!status) return status.error();
  }
  // The empty array only gives the reference something to bind to; a missing "p" is still refused
  // on the next line.
  const Json& actions = payload.contains("p") ? payload.at("p") : Json::array();
  if (!payload.contains("p") || !actions.is_array() || actions.size() > MessageLimits::kMaxActionsPerTurn) {
    return engine::Error{"\"p\" is not a short list"};
  }
  TurnMessage message{.id = static_cast<int>(id),
                      .seed = static_cast<std::int32_t>(seed),
                      .dealer = static_cast<int>(dealer),
                      .turn = static_cast<int>(turn),
                      .serverIndex = static_cast<int>(serverIndex),
                      .actions = {}};
  for (const Json& action : actions) {
    if (!action.is_string() || !IsTurnAction(action.get<std::string>(), cardCodes)) {
      return engine::Error{"\"p\" holds an unknown action"};
    }
    message.actions.push_back(action.get<std::string>());
  }
  if (payload.contains("m")) {
    auto term = ReadMasterTerm(payload.at("m"));
    if (!term) return engine::Error{"\"m\" " + term.error().message};
    message.term = term.value();
  }
  return message;
}

}  // namespace quorrel
