#pragma once
// Plays online matches headless: the devices of the human seats (server indices, the master at
// 0) run in one process over the in-process chat service or a real chat server, each human seat played by the computer
// rule with no delay, the bots by the master. The master's generator starts at the seed and each
// match is started anew by the master after the previous one. Prints the master's move log in
// the autoplay format with seats as server indices, then whether the devices agree:
//   M T S CODE    match M (from 1), turn T, server index S, the move
//   M T S WIN P   a draw won the match; P is the master's points
//   M T CAP       turn T passed without a winner
//   M AGREE       every device holds the same hands, piles and winner
//   M DIVERGED …  what differs (or that the match got stuck)
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "platform/chat/ChatTokenSource.h"

namespace quorrel {

struct OnlineSimulationOptions {
  int matches = 1;
  std::int32_t seed = 0;
  std::vector<int> humans{0, 1, 2, 3};
  bool wild = false;
  bool team = false;
  double delayMin = 0;  // seconds each way, drawn per device link
  double delayMax = 0;
  double loss = 0;  // chance that a message over a link is lost
  int maxTurns = 1000;
  // A real chat server ("host:port") and its token source; empty: the in-process service. Over a
  // server the run's users and room carry a random name, so runs at once never meet.
  std::string server;
  std::shared_ptr<platform::chat::ChatTokenSource> tokens;
};

struct OnlineSimulationSummary {
  int matchesPlayed = 0;
  int agreed = 0;
  int diverged = 0;
  int capped = 0;
};

OnlineSimulationSummary RunOnlineSimulation(const OnlineSimulationOptions& options, std::ostream& out);

// The option texts: "--humans 0,2" (server indices 0 to 3, 0 included), "--delay 0.05-0.2"
// (seconds, MIN ≤ MAX ≤ 10), "--loss 0.1" (0 to 0.5).
engine::Result<std::vector<int>> ParseHumanSeats(std::string_view text);
engine::Result<std::pair<double, double>> ParseDelayRange(std::string_view text);
engine::Result<double> ParseLossRate(std::string_view text);

}  // namespace quorrel
