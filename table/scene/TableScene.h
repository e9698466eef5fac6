#pragma once
// The table scene "game4": the felt, four seats (seat 0, the local player, at the bottom; the turn
// passes clockwise), the draw pile and the discard pile in the middle, each seat's turn ring,
// chat bubble and time-out mark, the pick indicator, the play-direction arrows and the deck glow.
#include <functional>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace quorrel {

inline constexpr const char* kTableSceneName = "game4";

// Builds the table under a new "CanvasUIRoot". `decorate` runs after the table objects exist and
// before they wake (the match screens add their panels there).
void BuildTableScene(engine::World& world, const std::function<void(engine::GameObject& canvas)>& decorate = {});

}  // namespace quorrel
