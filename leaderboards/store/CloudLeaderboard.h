#pragma once
// One board's state on this device: the period the player's wins are counted in, the oldest
// period whose prize is still to be asked for, the wins, the entries last read for a period, and
// the wins waiting to reach the server.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "leaderboards/store/LeaderboardBoards.h"
#include "leaderboards/store/LeaderboardPlayer.h"

namespace quorrel {

struct CloudLeaderboard {
  LeaderboardType Leaderboard = LeaderboardType::Daily;
  std::string CurrentTime;  // empty until known
  std::string LastTime;     // equal to CurrentTime when no prize is due
  std::int32_t Wins = 0;

  // The entries read for cachePeriod; a cache of another period is no cache.
  std::string cachePeriod;
  std::optional<std::vector<LeaderboardPlayer>> players;

  std::deque<std::string> pendingWins;  // win ids not yet acknowledged, oldest first
  bool uploading = false;
  int failedSends = 0;  // in a row, for the wait before the next
  std::set<std::string> claiming;  // periods whose prize is being asked for

  const BoardInfo& Info() const { return Board(Leaderboard); }
  const std::vector<LeaderboardPlayer>* CachedFor(const std::string& period) const;
  bool IsPrizeDue() const { return !LastTime.empty() && LastTime < CurrentTime; }
};

// The day or week id of the server's time for this board.
std::string PeriodIdAt(const BoardInfo& board, std::chrono::sys_seconds now);

// Moves the board into `current`: the wins start again at 0 and the period left becomes the one
// whose prize is due. When an older period's prize was still due, it is returned, so the caller
// asks for it before it would be forgotten.
std::optional<std::string> MoveToPeriod(CloudLeaderboard& board, const std::string& current);

}  // namespace quorrel
