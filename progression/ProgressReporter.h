#pragma once
// Passes the game's happenings on to the daily tasks and the running event challenge: the
// match's reports, the in-match chat, the adverts watched for currency, the wheel's spins and the
// inventory cards used. Each match end is counted once,
// even when the table shows it a second time (a late repair of an online match).
#include <cstdint>

#include "engine/core/Component.h"
#include "table/match/MatchObserver.h"

namespace quorrel {

class ProgressReporter : public engine::Cloneable<ProgressReporter>, public MatchObserver {
 public:
  void OnGamePlayed(const MatchReport& report) override;
  void OnGameWon(const MatchReport& report) override;
  void OnEventResult(EventGameStatus status) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The deals already counted, by the run's deal serial.
  std::int32_t playedDeal_ = -1;
  std::int32_t wonDeal_ = -1;
  std::int32_t resultDeal_ = -1;
};

}  // namespace quorrel
