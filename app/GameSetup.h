#pragma once
#include <string>

// Everything a device needs before its first frame: the UI systems, the template component types
// and the scenes.
namespace engine {
class Device;
}

namespace quorrel {

void SetUpDevice(engine::Device& device);
// Sound, then the scene to begin in (the start scene when the player launches the app).
void StartGame(engine::Device& device, const std::string& firstScene);

}  // namespace quorrel
