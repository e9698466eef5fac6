// The shared generator and the 52-card shuffle: every deal and every computer player's choice
// runs through them, on each of a match's devices.
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "table/cards/CardDeck.h"
#include "table/cards/PseudoRandom.h"
#include "table/cards/ReferenceDeck.h"

namespace {

using quorrel::CardDeck;
using quorrel::PseudoRandom;

void GeneratorValue(benchmark::State& state) {
  engine::Harness harness{{.name = "bench"}};
  engine::DeviceScope scope(harness.device());
  PseudoRandom::SetSeed(0);
  for (auto _ : state) benchmark::DoNotOptimize(PseudoRandom::Value());
}
BENCHMARK(GeneratorValue);

void ShuffleFiftyTwoCards(benchmark::State& state) {
  engine::Harness harness{{.name = "bench"}};
  engine::DeviceScope scope(harness.device());
  const auto& pack = quorrel::DeviceReferenceDeck();
  if (!pack) {
    state.SkipWithError(pack.error().message.c_str());
    return;
  }
  CardDeck::Cards cards;
  for (const quorrel::Card& card : pack.value()) cards.push_back(&card);
  PseudoRandom::SetSeed(0);
  for (auto _ : state) {
    CardDeck::Shuffle(cards);
    benchmark::DoNotOptimize(cards.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cards.size()));
}
BENCHMARK(ShuffleFiftyTwoCards);

}  // namespace
