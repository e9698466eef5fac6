#pragma once
// Makes the local-network screens known to the templates and registers the host-or-join choice
// with the menu.
namespace engine {
class Device;
}

namespace quorrel {

void InstallLanScreens(engine::Device& device);

}  // namespace quorrel
