#pragma once
// A finished match as a few hundred bytes: the rules, the seats, the seed and dealer of the deal and
// every move in order. The match is rebuilt from it by the real match logic (ReplayMatchSync), so
// nothing of the hands is stored. The file format is JSON, documented in table/replay/FORMAT.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quorrel {

struct ReplaySeat {
  std::string name;
  std::string avatar;  // the picture resource shown at the seat
  friend bool operator==(const ReplaySeat&, const ReplaySeat&) = default;
};

struct ReplayMove {
  int turn = 0;  // 1 = the first turn after the deal
  int seat = 0;
  std::string code;  // "-2" a draw from the deck, "-4" the top discard, or the discarded card
  friend bool operator==(const ReplayMove&, const ReplayMove&) = default;
};

struct ReplayResult {
  int turn = 0;
  int seat = -1;  // the seat whose draw won; -1 when the match was stopped undecided
  friend bool operator==(const ReplayResult&, const ReplayResult&) = default;
};

struct ReplayRecord {
  static constexpr int kFormatVersion = 1;
  static constexpr std::size_t kLargestFile = 256 * 1024;  // a capped match of 1,000 turns is ~30 KB
  static constexpr std::size_t kMostMoves = 20000;

  std::string build;       // the game's version that played it
  std::int64_t dateMs = 0;  // when it ended, milliseconds since 1970 UTC
  bool wild = false;
  bool team = false;
  std::int32_t seed = 0;  // the shared generator's seed right before the deal's shuffle
  int dealer = 0;
  int localSeat = 0;  // the seat of the player who recorded it
  std::vector<ReplaySeat> seats;
  std::vector<ReplayMove> moves;
  ReplayResult result;
  friend bool operator==(const ReplayRecord&, const ReplayRecord&) = default;
};

std::string WriteReplay(const ReplayRecord& record);
// Every field checked: the format version, sizes, seats, turns in order, move codes of the game's
// cards (the reference deck's codes); an error says what is wrong.
engine::Result<ReplayRecord> ReadReplay(std::string_view text, const std::vector<std::string>& cardCodes);

}  // namespace quorrel
