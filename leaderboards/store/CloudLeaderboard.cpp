/*
 * Decides which period a board is in and what is left behind when it changes.
 */
#include "leaderboards/store/CloudLeaderboard.h"

#include "common/LeaderboardPeriods.h"

namespace quorrel {

const std::vector<LeaderboardPlayer>* CloudLeaderboard::CachedFor(const std::string& period) const {
  return players && cachePeriod == period ? &*players : nullptr;
}

std::string PeriodIdAt(const BoardInfo& board, std::chrono::sys_seconds now) {
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(now)};
  return board.daily ? common::DayPeriodId(date) : common::WeekPeriodId(date);
}

// With LastTime 20261214, CurrentTime 20261215 and `current` 20261217, it returns 20261214 and
// leaves 20261215 due. A board without a period starts with both equal, so nothing is due.
std::optional<std::string> MoveToPeriod(CloudLeaderboard& board, const std::string& current) {
  if (current.empty() || board.CurrentTime == current) return std::nullopt;
  std::optional<std::string> overdue;
  if (board.IsPrizeDue()) overdue = board.LastTime;
  board.LastTime = board.CurrentTime.empty() ? current : board.CurrentTime;
  board.CurrentTime = current;
  board.Wins = 0;
  board.players.reset();
  return overdue;
}

}  // namespace quorrel
