/*
 * Listens to match reports while the component is enabled and forwards the single-player flag and
 * mode of each played or won match to StatsHandler.
 */
#include "app/MatchStatisticsRecorder.h"

#include "accounts/statistics/StatsHandler.h"
#include "engine/core/Device.h"

namespace quorrel {

void MatchStatisticsRecorder::OnEnable() { MatchObservers::Add(this); }
void MatchStatisticsRecorder::OnDisable() { MatchObservers::Remove(this); }

// With no StatsHandler instance the report is dropped, not kept for later.
void MatchStatisticsRecorder::OnStatisticsGamePlayed(const MatchReport& report) {
  if (StatsHandler* stats = StatsHandler::Instance()) stats->AddGamePlayed(report.isSinglePlayer, report.mode);
}

void MatchStatisticsRecorder::OnStatisticsGameWon(const MatchReport& report) {
  if (StatsHandler* stats = StatsHandler::Instance()) stats->AddGameWon(report.isSinglePlayer, report.mode);
}

}  // namespace quorrel
