#pragma once
// Makes the lobby screens known to the templates and registers their openers with the menu.
namespace engine {
class Device;
}

namespace quorrel {

void InstallLobbyScreens(engine::Device& device);

}  // namespace quorrel
