/*
 * Holds the fixed board tables and hands out references and spans into them, which stay valid for
 * the whole run. Lookups use a type or kind as a plain index after a range check, so a row's
 * position carries its meaning.
 */
#include "leaderboards/store/LeaderboardBoards.h"

namespace quorrel {

namespace {

using T = LeaderboardType;

// Rows must stand in enumeration order, because lookups do not compare the type field; a swapped
// row would give one board another's collection and keys.
constexpr std::array<BoardInfo, kBoardCount> kBoards = {{
    {T::Daily, "daily_leaderboard", "DY", "DT", "DW", true, "DAILY MULTIPLAYER"},
    {T::Weekly, "leaderboard", "Y", "T", "W", false, "WEEKLY MULTIPLAYER"},
    {T::DailySingle, "daily_singleplayer_leaderboard", "SDY", "SDT", "SDW", true, "DAILY SINGLE PLAYER"},
    {T::WeeklySingle, "singleplayer_leaderboard", "SWY", "SWT", "SWW", false, "WEEKLY SINGLE PLAYER"},
    {T::DailyPrivate, "daily_private_leaderboard", "PDY", "PDT", "PDW", true, "DAILY PRIVATE"},
    {T::WeeklyPrivate, "private_leaderboard", "PWY", "PWT", "PWW", false, "WEEKLY PRIVATE"},
    {T::Vip, "vip_leaderboard", "VY", "VT", "VW", false, "VIP MULTIPLAYER"},
    {T::VipSingle, "vip_singleplayer_leaderboard", "SVY", "SVT", "SVW", false, "VIP SINGLE PLAYER"},
    {T::VipPrivate, "vip_private_leaderboard", "PVY", "PVT", "PVW", false, "VIP PRIVATE"},
}};

// Differs from the check order in its first two places only.
constexpr std::array<T, kBoardCount> kStoredOrder = {T::Weekly,       T::Daily, T::DailySingle, T::WeeklySingle, T::DailyPrivate,
                                                     T::WeeklyPrivate, T::Vip,   T::VipSingle,   T::VipPrivate};
constexpr std::array<T, kBoardCount> kCheckOrder = {T::Daily,         T::Weekly, T::DailySingle, T::WeeklySingle, T::DailyPrivate,
                                                    T::WeeklyPrivate, T::Vip,    T::VipSingle,   T::VipPrivate};
// The row number is the match kind. Each board stands in exactly one row, so one win cannot count
// for two kinds.
constexpr std::array<std::array<T, 3>, 3> kKindBoards = {{
    {T::Weekly, T::Daily, T::Vip},
    {T::DailySingle, T::WeeklySingle, T::VipSingle},
    {T::DailyPrivate, T::WeeklyPrivate, T::VipPrivate},
}};

}  // namespace

const BoardInfo& Board(LeaderboardType type) {
  const auto index = static_cast<std::int32_t>(type);
  return index >= 0 && index < kBoardCount ? kBoards[static_cast<std::size_t>(index)] : kBoards[0];
}

std::span<const BoardInfo, kBoardCount> AllBoards() { return kBoards; }
std::span<const LeaderboardType, kBoardCount> StoredBlockOrder() { return kStoredOrder; }
std::span<const LeaderboardType, kBoardCount> PrizeCheckOrder() { return kCheckOrder; }

std::span<const LeaderboardType> BoardsOfKind(int kind) {
  // Kind 3 or -1 gives an empty span, so a loop over it does nothing.
  if (kind < 0 || kind >= static_cast<int>(kKindBoards.size())) return {};
  return kKindBoards[static_cast<std::size_t>(kind)];
}

std::string_view LeaderboardName(std::int32_t type) {
  // The fallback is row 1 here but row 0 in Board: 42 is named WEEKLY MULTIPLAYER, while Board
  // would give Daily.
  return type >= 0 && type < kBoardCount ? kBoards[static_cast<std::size_t>(type)].name : kBoards[1].name;
}

}  // namespace quorrel
