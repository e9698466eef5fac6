#pragma once
// The six collection handlers on the object that carries the player's services. Add them before
// the profile handler's first frame so that it loads their blocks with the rest.
namespace engine {
class GameObject;
}

namespace quorrel {

void AddCollectionHandlers(engine::GameObject& services);

}  // namespace quorrel
