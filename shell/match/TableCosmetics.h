#pragma once
// The player's cosmetics on the table as it is built: the felt follows the theme in force (and
// restyles when it changes) and the cards wear the selected deck back.
namespace engine {
class GameObject;
}

namespace quorrel {

void DressTable(engine::GameObject& canvas);

}  // namespace quorrel
