#pragma once
// Plays single-player matches headless on a virtual clock, the local seat played by the computer
// rule with no delay, and prints one line per action:
//   M T S CODE    match M (from 1), turn T (1 = the first turn after the deal), seat S, the move
//   M T S WIN P   a draw won the match; P is the local player's points
//   M T CAP       turn T passed without a winner; the next match starts
// The same options give the same lines.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

struct AutoplayOptions {
  int matches = 1;
  std::int32_t seed = 0;
  bool wild = false;
  bool team = false;
  int maxTurns = 1000;
  double frameStep = 1.0 / 30.0;
  // Pass over the frames in which nothing but drawing would change (Device::StepToNextWakeUp);
  // the lines are the same either way.
  bool passIdleFrames = true;
  // Keep every decided match's replay under this directory's "Replays/" (the run's data directory).
  std::optional<std::filesystem::path> replayDir;
};

struct AutoplaySummary {
  int matchesPlayed = 0;
  int matchesDecided = 0;
  int matchesCapped = 0;
  long long frames = 0;     // of the virtual clock
  long long framesRun = 0;  // of those, the ones run
  double gameSeconds = 0;
  std::vector<std::string> finalTables;  // each decided match's cards at its end (DescribeTableCards)
};

AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream& out);

}  // namespace quorrel
