#pragma once
// The game's own generator, shared by every device of a match: the shuffle and the computer
// players' choices draw from it, and the match leader sends its Seed with every state message, so
// the same seed must give bit-identical results everywhere. Everything else uses the engine's
// ordinary random source.
//
// Seed is per device and lives for the device's whole run. It starts at the device's millisecond
// tick count, taken when the state is first touched (reading or writing the seed, or a step), so
// a seed written by the synchronisation layer is never overwritten by a late initialisation.
#include <cstdint>

namespace quorrel {

class PseudoRandom {
 public:
  static std::int32_t Seed();
  static void SetSeed(std::int32_t seed);

  // One step: p = seed * 134775813 (low 32 bits); the new seed is p + 1 when that is not
  // negative, else the complement of p. Returns the new seed.
  static std::int32_t Value();

  // One step mapped onto [aMin, aMax). The remainder is taken so that it is never negative: the
  // one negative output of the step (the most negative 32-bit value) would otherwise land below
  // aMin. For every other output this is the plain truncated remainder.
  // Callers pass aMax > aMin. An empty range still takes its step, so that a faulty caller does not
  // also shift the sequence against the other devices, returns aMin and logs an error; it is not a
  // valid index, so a caller with nothing to choose from must not call this at all.
  static std::int32_t Range(std::int32_t aMin, std::int32_t aMax);

  // The step itself, without touching any state.
  static constexpr std::int32_t Next(std::int32_t seed) {
    const std::uint32_t p = static_cast<std::uint32_t>(seed) * 134775813u;
    const std::uint32_t incremented = p + 1u;
    const bool negative = (incremented & 0x80000000u) != 0;
    return static_cast<std::int32_t>(negative ? ~p : incremented);
  }
};

}  // namespace quorrel
