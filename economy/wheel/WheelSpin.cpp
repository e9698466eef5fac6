/*
 * Holds the prize table and the pure arithmetic of a spin. SegmentFor picks a segment, TargetAngle
 * places a stopping point inside it, and Turn converts that into a clockwise rotation. SegmentAt
 * is the inverse of TargetAngle, so segment order, 45-degree width and direction must change
 * together.
 */
#include "economy/wheel/WheelSpin.h"

#include <algorithm>
#include <cmath>

#include "economy/inventory/InventoryHandler.h"

namespace quorrel {

const std::array<WheelSegment, WheelSpin::prizeCount>& WheelSpin::Segments() {
  static const std::array<WheelSegment, prizeCount> segments{{
      {Prize::Item(InventoryHandler::C_SilverScratch), "Nice! Here's your reward."},
      {Prize::Currency(CurrencyType::Cash, 2000), "Amazing! Here's your reward."},
      {Prize::Currency(CurrencyType::Coins, 500), "Wow! Here's your reward."},
      {Prize::Currency(CurrencyType::Cash, 500), "Nice! Here's your reward."},
      {Prize::Item(InventoryHandler::C_LegendaryScratch), "Superb! Here's your reward."},
      {Prize::Currency(CurrencyType::Coins, 100), "Nice! Here's your reward."},
      {Prize::Item(InventoryHandler::C_GoldenScratch), "Great! Here's your reward."},
      {Prize::Currency(CurrencyType::Cash, 1000), "Wow! Here's your reward."},
  }};
  return segments;
}

std::int32_t WheelSpin::SegmentFor(float v) {
  if (v > 0.9f) return v > 0.97f ? 4 : v > 0.94f ? 6 : 1;
  if (v > 0.6f) return v > 0.8f ? 2 : 7;
  return v > 0.45f ? 0 : v > 0.25f ? 5 : 3;
}

float WheelSpin::TargetAngle(std::int32_t segment, float r) {
  return (static_cast<float>(segment) - r) * 360.0f / static_cast<float>(prizeCount) + 1800.0f;
}

float WheelSpin::Normalised(float angle) {
  const float wrapped = std::fmod(angle, 360.0f);
  return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// From 90 to 1912.5 (segment 3, r 0.5): b is 1822, q is 5, m is 22 and the turn 22 - 2160 = -2138.
// The wheel ends at -2048, which is 112 modulo 360.
float WheelSpin::Turn(float start, float target) {
  const auto b = static_cast<std::int32_t>(target - Normalised(start));
  const std::int32_t q = b / 360;
  const std::int32_t m = b - 360 * q;
  return static_cast<float>(m - 360 * (q + 1));
}

float WheelSpin::Curve(float t) {
  const float x = std::clamp(t, 0.0f, 1.0f);
  return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
}

// 112 gives 2 + 1 = 3; 340 gives 7 + 1 = 8, which the remainder wraps to segment 0.
std::int32_t WheelSpin::SegmentAt(float angle) {
  const auto n = static_cast<std::int32_t>(std::floor(Normalised(angle) / 45.0f)) + 1;
  return n % prizeCount;
}

}  // namespace quorrel
