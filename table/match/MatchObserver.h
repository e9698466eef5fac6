#pragma once
// What the match reports to statistics, daily tasks, leaderboards and events. Those features
// register an observer; the match knows none of them, but it decides which reports a match earns
// (an event challenge counts no statistics and no leaderboard win).
#include <cstdint>
#include <string>
#include <vector>

#include "common/Enums.h"

namespace quorrel {

struct MatchReport {
  bool isSinglePlayer = false;
  GameMode mode = GameMode::Default;
  bool isEventMatch = false;
  bool withFriends = false;
};

class MatchObserver {
 public:
  virtual ~MatchObserver() = default;
  // Every match, once, at its deal (daily tasks).
  virtual void OnGamePlayed(const MatchReport&) {}
  // A match that counts in the statistics (not an event challenge).
  virtual void OnStatisticsGamePlayed(const MatchReport&) {}
  // Every match the local side won (daily tasks).
  virtual void OnGameWon(const MatchReport&) {}
  virtual void OnStatisticsGameWon(const MatchReport&) {}
  // A leaderboard win of this kind: 1 single player, 2 custom room, 0 random room.
  virtual void OnLeaderboardWin(int /*kind*/) {}
  // The result of an event challenge match.
  virtual void OnEventResult(EventGameStatus) {}
  // The deal: the shared generator's seed right before its shuffle and the dealer's seat, which
  // with the moves that follow rebuild the whole match (replays).
  virtual void OnDeal(std::int32_t /*seed*/, int /*dealer*/) {}
  // A seat's move in turn `turn` (1 = the first turn after the deal): "-2" a draw from the deck,
  // "-4" the top discard taken, or the discarded card's code.
  virtual void OnMove(int /*turn*/, int /*seat*/, const std::string& /*code*/) {}
  // A draw won the match for that seat; the local player's points.
  virtual void OnWin(int /*turn*/, int /*seat*/, int /*localPoints*/) {}
};

// The observers of the current device.
class MatchObservers {
 public:
  static void Add(MatchObserver* observer);
  static void Remove(MatchObserver* observer);
  template <class Call>
  static void Notify(Call call) {
    if (Muted()) return;
    const auto observers = List();  // an observer may remove itself
    for (MatchObserver* observer : observers) call(*observer);
  }
  // While muted nothing is reported: a replayed match is watched, not played.
  static void SetMuted(bool muted);
  static bool Muted();

 private:
  static std::vector<MatchObserver*>& List();
};

}  // namespace quorrel
