#pragma once
// Where a player goes once its device has joined a host on the local network: the invited lobby,
// in LAN mode, showing the host until the host gives this player a slot.
#include <functional>

#include <nlohmann/json.hpp>

namespace quorrel {

// announcement: the host's, as heard (its short profile with "I" and "T"); confirm loads the match.
void ShowJoinedRoomLobby(const nlohmann::json& announcement, std::function<void()> confirm);

}  // namespace quorrel
