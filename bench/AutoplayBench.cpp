// Single-player matches played headless at a 30 fps virtual frame step on one core: matches per
// second, simulated game time per wall second, and the device's peak resident memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/autoplay/Autoplay.h"

namespace {

// Peak resident set size of this process in bytes (VmHWM), 0 when unknown.
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  }
  return 0;
}

void BM_AutoplayMatches(benchmark::State& state) {
  const auto matches = static_cast<int>(state.range(0));
  double gameSeconds = 0;
  std::int64_t played = 0;
  std::int32_t seed = 1;
  for (auto _ : state) {
    std::ostringstream log;
    const auto summary = quorrel::RunAutoplay({.matches = matches, .seed = seed++}, log);
    gameSeconds += summary.gameSeconds;
    played += summary.matchesPlayed;
    benchmark::DoNotOptimize(log.str().size());
  }
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  state.counters["game_time_ratio"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["peak_rss_MB"] = PeakResidentBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_AutoplayMatches)->Arg(20)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
