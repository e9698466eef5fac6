#pragma once
// While a replay is watched, the device's match link plays the record and nothing is reported to
// statistics, tasks or leaderboards; afterwards the device's own link and match settings (the
// rules chosen, the rotation of the deal) are back as they were.
#include <memory>

#include "table/match/MatchSettings.h"
#include "table/match/MatchSync.h"
#include "table/replay/ReplayMatchSync.h"

namespace quorrel {

class ReplaySession {
 public:
  explicit ReplaySession(ReplayRecord record);
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;
  ~ReplaySession();

  // Starts the record again from its deal, for the next load of the table.
  void Restart();
  ReplayMatchSync& Link() { return *link_; }

 private:
  ReplayRecord record_;
  ReplayMatchSync* link_ = nullptr;  // owned by the device's link slot while the session lasts
  std::unique_ptr<MatchSync> previousLink_;
  MatchSettings previousSettings_;
  bool wasMuted_ = false;
};

}  // namespace quorrel
