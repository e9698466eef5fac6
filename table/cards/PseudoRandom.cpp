/*
 * Keeps one seed per device in that device's static storage and steps it through Next, so every
 * function here acts on whichever device is current on the calling thread.
 */
#include "table/cards/PseudoRandom.h"

#include <string>

#include "engine/core/Device.h"

namespace quorrel {

namespace {

struct GeneratorState {
  std::int32_t seed = engine::Device::Current().TickCount();
};

std::int32_t& DeviceSeed() { return engine::Device::Current().Static<GeneratorState>().seed; }

}  // namespace

std::int32_t PseudoRandom::Seed() { return DeviceSeed(); }

void PseudoRandom::SetSeed(std::int32_t seed) { DeviceSeed() = seed; }

std::int32_t PseudoRandom::Value() {
  std::int32_t& seed = DeviceSeed();
  seed = Next(seed);
  return seed;
}

std::int32_t PseudoRandom::Range(std::int32_t aMin, std::int32_t aMax) {
  const std::int64_t value = Value();
  // Both operands are widened first: from INT_MIN to INT_MAX the span is 4294967295, which no
  // 32-bit integer subtraction could give.
  const std::int64_t span = std::int64_t{aMax} - aMin;
  if (span < 1) {
    engine::DeviceLog().Error("PseudoRandom.Range called with the empty range [" + std::to_string(aMin) + ", " +
                              std::to_string(aMax) + ")");
    return aMin;
  }
  std::int64_t remainder = value % span;
  if (remainder < 0) remainder += span;
  return static_cast<std::int32_t>(aMin + remainder);
}

}  // namespace quorrel
