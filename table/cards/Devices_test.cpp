// Four phones in one process, each on its own thread: the generator's seed and the deck's Instance
// belong to a device, so one device's steps never move another's sequence.
#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <thread>
#include <vector>

#include "table/cards/CardDeck.h"
#include "table/cards/PseudoRandom.h"
#include "table/testing/TestTable.h"

namespace quorrel {
namespace {

struct DeviceRun {
  std::vector<std::int32_t> values;
  std::vector<std::string> deal;
  bool ownDeck = false;
};

TEST(Devices, KeepTheirOwnSeedAndDeck) {
  constexpr int kDevices = 4;
  constexpr int kSteps = 2000;
  std::array<DeviceRun, kDevices> runs;
  std::latch everyTableBuilt(kDevices);
  std::vector<std::thread> threads;
  for (int d = 0; d < kDevices; ++d) {
    threads.emplace_back([d, &everyTableBuilt, &run = runs[static_cast<std::size_t>(d)]] {
      testing::TestTable t("device" + std::to_string(d));
      PseudoRandom::SetSeed(d * 1000);
      everyTableBuilt.arrive_and_wait();
      run.ownDeck = CardDeck::Instance() == t.deck;
      for (int i = 0; i < kSteps; ++i) {
        run.values.push_back(PseudoRandom::Value());
        if (i % 100 == 0) t.harness.Step();  // interleave frames with the other devices' steps
      }
      PseudoRandom::SetSeed(42);
      if (t.deck->InitDeck()) run.deal = t.deck->SerializeDeck();
    });
  }
  for (auto& thread : threads) thread.join();

  for (int d = 0; d < kDevices; ++d) {
    const DeviceRun& run = runs[static_cast<std::size_t>(d)];
    EXPECT_TRUE(run.ownDeck) << d;
    std::int32_t seed = d * 1000;
    for (int i = 0; i < kSteps; ++i) {
      seed = PseudoRandom::Next(seed);
      ASSERT_EQ(run.values[static_cast<std::size_t>(i)], seed) << "device " << d << " step " << i;
    }
    ASSERT_EQ(run.deal.size(), 52u) << d;
    EXPECT_EQ(run.deal, runs[0].deal) << "the same seed deals the same order on every device";
  }
}

}  // namespace
}  // namespace quorrel
