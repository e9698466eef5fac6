#pragma once
// The nine boards: each one's collection, its three user-data keys, its period and its name, and
// which boards a match kind's win counts on.
#include <array>
#include <span>
#include <string_view>

#include "common/Enums.h"

namespace quorrel {

struct BoardInfo {
  LeaderboardType type;
  std::string_view collection;
  std::string_view currentKey;
  std::string_view lastKey;
  std::string_view winsKey;
  bool daily;
  std::string_view name;  // as the screens and the prize popup show it
};

inline constexpr int kBoardCount = 9;

// The board of a type; an out-of-range type gives the Daily board.
const BoardInfo& Board(LeaderboardType type);
// By enumeration value.
std::span<const BoardInfo, kBoardCount> AllBoards();
// The order of the stored block: Weekly, Daily, then the rest in enumeration order.
std::span<const LeaderboardType, kBoardCount> StoredBlockOrder();
// The order the prize check walks: enumeration order.
std::span<const LeaderboardType, kBoardCount> PrizeCheckOrder();
// Kind 0 public, 1 against the computer, 2 private room; empty for any other kind.
std::span<const LeaderboardType> BoardsOfKind(int kind);
// "WEEKLY MULTIPLAYER" for a value that is no board.
std::string_view LeaderboardName(std::int32_t type);

}  // namespace quorrel
