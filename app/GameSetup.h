#pragma once
// Everything a device needs before its first frame: the UI systems, the template component types
// and the scenes.
namespace engine {
class Device;
}

namespace quorrel {

void SetUpDevice(engine::Device& device);

}  // namespace quorrel
