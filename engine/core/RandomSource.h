#pragma once
// The engine's ordinary random source, for everything that need not agree between devices
// (appearance, reward draws, thinking times). Seedable for tests.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

  void Reseed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    if (!(minInclusive < maxInclusive)) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
  }

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive + 1) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
  }

  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
