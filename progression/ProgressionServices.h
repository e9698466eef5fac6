#pragma once
// The daily tasks, the event challenges and their reporter, added to the object that holds the
// player's services (before the profile handler, so that its first frame loads their blocks).
namespace engine {
class GameObject;
}

namespace quorrel {

void AddProgression(engine::GameObject& services);

}  // namespace quorrel
