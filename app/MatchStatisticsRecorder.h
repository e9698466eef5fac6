#pragma once
// Counts the matches the table reports in the statistics. The match decides which matches count
// (an event challenge does not); this only passes its reports on to the statistics handler.
#include "engine/core/Component.h"
#include "table/match/MatchObserver.h"

namespace quorrel {

class MatchStatisticsRecorder : public engine::Cloneable<MatchStatisticsRecorder>, public MatchObserver {
 public:
  void OnStatisticsGamePlayed(const MatchReport& report) override;
  void OnStatisticsGameWon(const MatchReport& report) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace quorrel
