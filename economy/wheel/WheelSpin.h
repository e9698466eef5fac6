#pragma once
// The lucky wheel's eight segments, the draw of a segment and the arithmetic of a spin: the angle
// the wheel ends on and the clockwise turn that reaches it. Angles are degrees, counter-clockwise;
// the wheel's art shows segment n under the pointer while its angle lies between (n - 1) * 45 and
// n * 45 degrees.
#include <array>
#include <cstdint>
#include <string_view>

#include "economy/rewards/Prize.h"

namespace quorrel {

struct WheelSegment {
  Prize prize;
  std::string_view text;  // what the reward popup says with it
};

class WheelSpin {
 public:
  static constexpr std::int32_t prizeCount = 8;
  static constexpr std::int32_t kPaidSpinCoins = 200;
  static constexpr double kSpinSeconds = 6;
  static constexpr double kPrizeDelaySeconds = 0.5;
  static constexpr float kIdleDegreesPerSecond = -90;

  static const std::array<WheelSegment, prizeCount>& Segments();
  // v uniform in [0, 1]; strict comparisons.
  static std::int32_t SegmentFor(float v);
  // Where a spin to the segment ends, r uniform in [0.1, 0.9]: five turns and a place inside it.
  static float TargetAngle(std::int32_t segment, float r);
  // The clockwise turn from start (read in [0, 360)) that ends on the target modulo 360.
  static float Turn(float start, float target);
  // The easing of the spin, 0 to 1 over t in 0 to 1.
  static float Curve(float t);
  // The segment under the pointer at that wheel angle.
  static std::int32_t SegmentAt(float angle);
  static float Normalised(float angle);
};

}  // namespace quorrel
