#pragma once
// The run's cloud client and the server clock the menu reads.
namespace engine {
class GameObject;
}

namespace quorrel {

// With the device current: adds the cloud connection to the services object (see CloudConnection
// for which kind of client) and installs its server time as the device's ServerClock. A client
// that cannot be opened is logged and leaves the game offline with the date unknown.
void ConnectCloud(engine::GameObject& services);

}  // namespace quorrel
