// The match synchronisation: the bytes of a per-turn message and of a snapshot on the wire, the
// CPU time to take in one received action and replay it (checks, dispatch and the move's
// synchronous part; its flight runs over later frames), and the four-device simulation's speed
// and peak resident memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/simulate/OnlineSimulation.h"
#include "multiplayer/sync/ChatRoomConnection.h"
#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/TurnMessage.h"
#include "table/match/GameController.h"

namespace {

using Json = nlohmann::json;
using quorrel::InProcessMatch;

// Finds the peak resident size that Linux reports in kB. The substr skips the six characters of
// the label, and stod skips the blanks and stops at the unit, so "VmHWM: 2048 kB" gives 2097152
// bytes. Without such a line the result is 0.
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  }
  return 0;
}

Json Envelope(const char* what, const Json& data) { return Json{{"T", "G"}, {"W", what}, {"D", data}}; }

// A two-device match paused where device 1 waits for the master's own draw.
struct PausedMatch {
  InProcessMatch match{{.humans = {0, 1}, .seed = 17}};
  bool ready = false;
  PausedMatch() {
    if (!match.Connect() || !match.StartMatch()) return;
    // With autoplay off the master does not draw by itself, so the match halts at its turn and the
    // state stays put for measuring.
    match.Master().autoplay = false;
    ready = match.RunUntil(
        [&] {
          bool waiting = false;
          // The state is read on device 1, since the receiver must itself have caught up with the
          // master's turn. GetServerIndex turns the local seat into the shared index, where 0 is
          // the master here.
          match.On(1, [&] {
            const auto* table = quorrel::GameController::Instance();
            const auto& controller = *match.MemberAt(1)->controller;
            waiting = table && controller.turnCounter >= 3 && table->phase == quorrel::TurnPhase::AwaitingDraw &&
                      controller.GetServerIndex(table->PlayerIndex) == 0;
          });
          return waiting;
        },
        300);
  }
};

void BM_MessageBytes(benchmark::State& state) {
  PausedMatch paused;
  Json turn, snapshot;
  paused.match.On(0, [&] {
    const auto& controller = *paused.match.Master().controller;
    turn = Envelope("E", quorrel::TurnMessage{.id = 41, .seed = -1498392781, .dealer = 0, .turn = 20, .serverIndex = 2,
                                              .actions = {"-2", "-3", "10H"}}.ToJson());
    snapshot = Json{{"T", "R"}, {"W", "F"}, {"D", controller.GetFullGameData()}};
  });
  std::size_t bytes = 0;
  // Only serialising the turn message is timed; the snapshot is dumped once, after the loop, for
  // its size.
  for (auto _ : state) {
    bytes = turn.dump().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["turn_message_bytes"] = static_cast<double>(bytes);
  state.counters["snapshot_bytes"] = static_cast<double>(snapshot.dump().size());
}
BENCHMARK(BM_MessageBytes);

// A replayed action changes the match, so each iteration builds a new one and drops it afterwards,
// both with the timer paused.
void BM_ReplayOneAction(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto paused = std::make_unique<PausedMatch>();
    if (!paused->ready) {
      state.SkipWithError("the match did not reach the master's draw");
      break;
    }
    auto& member = *paused->match.MemberAt(1);
    Json message;
    paused->match.On(1, [&] {
      const auto& c = *member.controller;
      // The id follows the last one the receiver took in and the turn is its own current counter,
      // so the message fits as the next action of seat 0.
      message = Envelope("E", Json{{"I", std::to_string(c.lastMessageId + 1)}, {"S", 5}, {"L", "0"},
                                   {"c", std::to_string(c.turnCounter)}, {"i", "0"}, {"p", {"-2"}}});
    });
    engine::DeviceScope scope(*member.device);
    state.ResumeTiming();
    member.connection->HandleMessage("player0", message);
    state.PauseTiming();
    benchmark::DoNotOptimize(member.controller->playedCards.size());
    paused.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplayOneAction)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FourDeviceSimulation(benchmark::State& state) {
  std::int64_t matches = 0;
  std::int32_t seed = 1;
  // Each pass takes the next seed, so the passes of one run play different matches.
  for (auto _ : state) {
    std::ostringstream log;
    const auto summary = quorrel::RunOnlineSimulation({.matches = 5, .seed = seed++, .delayMin = 0.05, .delayMax = 0.2}, log);
    matches += summary.matchesPlayed;
    benchmark::DoNotOptimize(log.str().size());
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
  // The peak covers the whole process so far, including benchmarks that ran earlier in it.
  state.counters["peak_rss_MB"] = PeakResidentBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_FourDeviceSimulation)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
