#pragma once
// The outline of a radial fill: the part of a rectangle swept clockwise from the top by a fraction
// of a full turn, as a fan around the rectangle's centre. Points are in the unit square (0..1, y up);
// the first is the centre, the rest run along the rectangle's edge.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Empty for an amount of 0 or less; the whole rectangle from 1 on.
std::vector<Vec2> RadialFillFan(float amount);

}  // namespace engine
