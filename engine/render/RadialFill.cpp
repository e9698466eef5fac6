#include "engine/render/RadialFill.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Where a ray from the centre at this angle (radians, clockwise from up) leaves the square.
Vec2 EdgePoint(float angle) {
  const float dx = std::sin(angle), dy = std::cos(angle);
  const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * reach, 0.5f + dy * reach};
}

}  // namespace

std::vector<Vec2> RadialFillFan(float amount) {
  if (!(amount > 0)) return {};
  constexpr float kTurn = 6.28318530718f;
  const float end = std::min(amount, 1.0f) * kTurn;
  std::vector<Vec2> fan{{0.5f, 0.5f}, {0.5f, 1.0f}};
  // The corners passed on the way, then the end of the sweep.
  for (const float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
    if (corner * kTurn < end) fan.push_back(EdgePoint(corner * kTurn));
  }
  fan.push_back(EdgePoint(end));
  return fan;
}

}  // namespace engine
