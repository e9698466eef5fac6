#pragma once
#include <string>

// Everything a device needs before its first frame: the UI systems, the template component types,
// the scenes and the hooks that join the player's services to the screens.
namespace engine {
class Device;
}

namespace quorrel {

void SetUpDevice(engine::Device& device);
// Sound and the player's services (kept for the whole run; the profile loads on the first frame),
// then the scene to begin in (the start scene when the player launches the app).
void StartGame(engine::Device& device, const std::string& firstScene);

}  // namespace quorrel
