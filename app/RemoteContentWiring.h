#pragma once
// Remote configuration, the more-games list, the language tables and the review prompt joined to
// the menu, the screens and the run's services.
namespace engine {
class Device;
class GameObject;
}  // namespace engine

namespace quorrel {

// Before the device reads its first template: labels localize, the menu fetches the remote
// configuration, the game-over screen reaches the review prompt, "MoreGames" opens its screen.
void InstallRemoteContent(engine::Device& device);
// With the device current: the language controller, the more-games handler and the review prompt
// on the services object (after the cloud connection, whose server the list comes from).
void AddRemoteContentServices(engine::GameObject& services);

}  // namespace quorrel
