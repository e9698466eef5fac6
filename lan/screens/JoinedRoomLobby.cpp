/*
 * Records in the current device's log that a room on the local network was joined.
 */
#include "lan/screens/JoinedRoomLobby.h"

#include "engine/core/Device.h"

namespace quorrel {

void ShowJoinedRoomLobby(const nlohmann::json& announcement, std::function<void()> confirm) {
  (void)announcement;
  (void)confirm;
  engine::DeviceLog().Info("Joined a room on the local network");
}

}  // namespace quorrel
