// Single-player matches played headless at a 30 fps virtual frame step on one core: matches per
// CPU second through the real match controller (goal: 20,000), simulated game time per second and
// the process's peak resident memory; beside them in the same run, the ceiling: matches of the
// same rules played by a loop over HandRules alone, with no table, clock or interface.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/autoplay/Autoplay.h"
#include "engine/testing/Harness.h"
#include "table/scene/TableScene.h"
#include "table/rules/HandRules.h"

namespace {

// A size from /proc/self/status in bytes ("VmHWM:" the peak resident set, "VmRSS:" the current one),
// 0 when unknown.
double StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) * 1024;
  }
  return 0;
}
double PeakResidentBytes() { return StatusBytes("VmHWM:"); }

// pass_idle 1: the idle frames passed over, as autoplay runs; 0: every frame stepped, as before.
void BM_AutoplayMatches(benchmark::State& state) {
  const auto matches = static_cast<int>(state.range(0));
  const bool passIdle = state.range(1) != 0;
  double gameSeconds = 0;
  std::int64_t played = 0;
  long long framesRun = 0;
  std::int32_t seed = 1;
  for (auto _ : state) {
    std::ostringstream log;
    const auto summary =
        quorrel::RunAutoplay({.matches = matches, .seed = seed++, .passIdleFrames = passIdle}, log);
    gameSeconds += summary.gameSeconds;
    played += summary.matchesPlayed;
    framesRun += summary.framesRun;
    benchmark::DoNotOptimize(log.str().size());
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  state.counters["goal_matches_per_s"] = 20000;
  state.counters["game_time_ratio"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames_run_per_match"] = static_cast<double>(framesRun) / static_cast<double>(std::max<std::int64_t>(played, 1));
  state.counters["peak_rss_MB"] = PeakResidentBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_AutoplayMatches)
    ->ArgsProduct({{20}, {1, 0}})
    ->ArgNames({"matches", "pass_idle"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The rules alone: four seats of five cards, each turn the computer rule's draw and its first
// discard candidate, until a winning hand or the turn cap.
void BM_RulesOnlyMatches(benchmark::State& state) {
  const auto matches = static_cast<int>(state.range(0));
  std::vector<quorrel::Card> pack;
  for (int suit = 0; suit < 4; ++suit) {
    for (int face = 1; face <= 13; ++face) {
      pack.emplace_back(std::to_string(face) + "-" + std::to_string(suit), face, static_cast<quorrel::Suit>(suit));
    }
  }
  std::mt19937 random(1);
  std::int64_t played = 0;
  for (auto _ : state) {
    for (int match = 0; match < matches; ++match) {
      std::vector<const quorrel::Card*> deck;
      for (const auto& card : pack) deck.push_back(&card);
      std::shuffle(deck.begin(), deck.end(), random);
      std::vector<std::vector<const quorrel::Card*>> hands(4);
      for (auto& hand : hands) {
        hand.assign(deck.end() - 5, deck.end());
        deck.resize(deck.size() - 5);
      }
      std::vector<const quorrel::Card*> discards{deck.back()};
      deck.pop_back();
      for (int turn = 0; turn < 1000 && !deck.empty(); ++turn) {
        auto& hand = hands[static_cast<std::size_t>(turn % 4)];
        const bool takesDiscard =
            quorrel::HandRules::ChooseDraw(hand, discards.back(), false) == quorrel::HandRules::DrawChoice::TopDiscard;
        hand.push_back(takesDiscard ? discards.back() : deck.back());
        (takesDiscard ? discards : deck).pop_back();
        if (quorrel::HandRules::IsWinningHand(hand, false)) break;
        const auto candidates = quorrel::HandRules::DiscardCandidates(hand, false);
        const quorrel::Card* discard = candidates.empty() ? hand.front() : candidates.front();
        hand.erase(std::find(hand.begin(), hand.end(), discard));
        discards.push_back(discard);
      }
      ++played;
    }
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RulesOnlyMatches)->Arg(20)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What each further headless device adds to the process's resident memory, with the table scene
// loaded and a few seconds played (goal: under 2 MiB). The first device pays for what all share.
void BM_HeadlessDeviceMemory(benchmark::State& state) {
  const auto added = static_cast<int>(state.range(0));
  double perDevice = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<engine::Harness>> devices;
    const auto start = [&devices] {
      auto& harness = *devices.emplace_back(std::make_unique<engine::Harness>(engine::Harness::Options{.name = "device"}));
      engine::DeviceScope scope(harness.device());
      quorrel::SetUpDevice(harness.device());
      harness.device().Scenes().LoadScene(quorrel::kTableSceneName);
      harness.Advance(3);
    };
    start();
    const double before = StatusBytes("VmRSS:");
    for (int i = 0; i < added; ++i) start();
    perDevice = (StatusBytes("VmRSS:") - before) / added;
  }
  state.counters["per_device_MiB"] = perDevice / (1024.0 * 1024.0);
  state.counters["goal_MiB"] = 2;
}
BENCHMARK(BM_HeadlessDeviceMemory)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
