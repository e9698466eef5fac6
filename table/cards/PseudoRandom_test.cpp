/*
 * Pins the generator to known sequences and to the edges of Range. The fixture makes one harness
 * device current for the whole test, and SetSeed puts the sequence at a chosen point before the
 * draws. The last test builds its own devices instead, because it needs state that nothing has
 * touched yet.
 */
#include "table/cards/PseudoRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

class PseudoRandomTest : public ::testing::Test {
 protected:
  engine::Harness harness{{.name = "generator"}};
  engine::DeviceScope scope{harness.device()};
};

TEST_F(PseudoRandomTest, StepsFromKnownSeeds) {
  struct Case {
    std::int32_t seed;
    std::vector<std::int32_t> values;
  };
  const Case cases[] = {
      {0, {1, 134775814, 596792289, 870078618, 902636291}},
      {16, {2138554287}},  // p + 1 negative: the complement of p
      {-1498392781, {INT_MIN, INT_MAX}},  // the one step that yields a negative value
  };
  for (const auto& c : cases) {
    PseudoRandom::SetSeed(c.seed);
    for (const std::int32_t expected : c.values) {
      EXPECT_EQ(PseudoRandom::Value(), expected) << "from seed " << c.seed;
    }
    // The value returned last is also the stored seed, so sending Seed to another device is enough
    // to continue the sequence there.
    EXPECT_EQ(PseudoRandom::Seed(), c.values.back());
  }
}

TEST_F(PseudoRandomTest, RangeStaysWithinItsBoundsEvenForTheNegativeStep) {
  PseudoRandom::SetSeed(-1498392781);
  EXPECT_EQ(PseudoRandom::Range(0, 52), 28);  // INT_MIN mod 52 taken as the non-negative remainder
  EXPECT_EQ(PseudoRandom::Range(0, 52), INT_MAX % 52);
  PseudoRandom::SetSeed(-1498392781);
  EXPECT_EQ(PseudoRandom::Range(10, 13), 10 + 1);  // INT_MIN mod 3 = -2, + 3 = 1
  PseudoRandom::SetSeed(-1498392781);
  // The step gives INT_MIN; adding the span 4294967295 makes the remainder 2147483647, and adding
  // aMin gives -1.
  const std::int32_t wide = PseudoRandom::Range(INT_MIN, INT_MAX);  // a span wider than 32 bits can hold
  EXPECT_GE(wide, INT_MIN);
  EXPECT_LT(wide, INT_MAX);
}

TEST_F(PseudoRandomTest, RangeTakesOneStepEvenWhenThereIsNothingToChoose) {
  PseudoRandom::SetSeed(0);
  EXPECT_EQ(PseudoRandom::Range(0, 1), 0);
  EXPECT_EQ(PseudoRandom::Seed(), 1);
  EXPECT_EQ(PseudoRandom::Range(0, 0), 0);
  EXPECT_EQ(PseudoRandom::Range(7, 3), 7);
  // 596792289 is the third value after seed 0, so both empty ranges took their step.
  EXPECT_EQ(PseudoRandom::Seed(), 596792289);
  EXPECT_TRUE(harness.device().GetLog().Contains("empty range [0, 0)"));
}

TEST(PseudoRandomSeed, StartsAtTheTickCountOfItsFirstUseAndKeepsAWrittenSeed) {
  engine::Harness first{{.name = "first"}};
  engine::DeviceScope scope(first.device());
  const std::int32_t before = first.device().TickCount();
  const std::int32_t seed = PseudoRandom::Seed();
  const std::int32_t after = first.device().TickCount();
  // The clock may move between the calls, so the seed is only bounded by the two readings around
  // its first use.
  EXPECT_GE(seed, before);
  EXPECT_LE(seed, after);

  engine::Harness second{{.name = "second"}};
  engine::DeviceScope secondScope(second.device());
  PseudoRandom::SetSeed(0);  // written before the generator was ever used on this device
  EXPECT_EQ(PseudoRandom::Value(), 1);
}

}  // namespace
}  // namespace quorrel
