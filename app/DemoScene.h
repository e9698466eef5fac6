#pragma once
// A placeholder screen shown until the game's own scenes exist: the canvas root "CanvasUIRoot"
// with a table-green background and the game's name.
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace quorrel {

// The background's colour, exactly representable in 8-bit channels (30, 107, 58).
inline constexpr engine::Color kTableGreen{30.0f / 255.0f, 107.0f / 255.0f, 58.0f / 255.0f, 1.0f};

void BuildDemoScene(engine::World& world);

}  // namespace quorrel
