#pragma once
// The checks every received command passes before anything acts on it: bounded size and nesting,
// a JSON round trip so both transports hand on the same plain values, a known class and letter,
// and a payload of the shape its command carries (types, ranges, list sizes, text lengths).
// Whether the sender may send it is for the receiver to judge.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"
#include "engine/core/Result.h"

namespace quorrel {

// Size and nesting follow the rule for every outside JSON value (engine/core/JsonLimits.h).
struct MessageLimits {
  static constexpr std::size_t kMaxBytes = engine::kReceivedJsonLimits.maxBytes;  // as JSON text
  static constexpr std::size_t kMaxIdBytes = 128;
  static constexpr std::size_t kMaxNameBytes = 64;  // player names
  static constexpr std::size_t kMaxLiveMessageBytes = 1024;
  static constexpr std::size_t kMaxCardCodeBytes = 16;
  static constexpr std::size_t kMaxActionsPerTurn = 16;
  static constexpr std::size_t kMaxPileCards = 104;
  static constexpr std::size_t kMaxHandCards = 6;
  static constexpr std::size_t kMaxSeats = 4;
  static constexpr int kMaxTurn = 1000000;
};

struct ReceivedCommand {
  char type = 0;  // 'Q', 'R' or 'G'
  char what = 0;  // the command letter
  nlohmann::json payload;  // "D"; null when the message has none
  nlohmann::json message;  // the whole message after the round trip, as it is relayed
};

engine::Result<ReceivedCommand> ReadCommand(const nlohmann::json& message);

// A user id as a transport reports it: 1 to kMaxIdBytes printable ASCII characters, no blanks.
engine::Status CheckUserId(std::string_view userId);

// A whole number sent as decimal text or as a JSON integer, within [min, max].
engine::Result<long long> ReadWholeNumber(const nlohmann::json& value, long long min, long long max);

}  // namespace quorrel
