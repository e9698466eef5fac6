#pragma once
// The invited player's side of an invitation. Accepting one answers the host (reply I "A") and
// remembers the host; only a remembered host's confirmation (reply C) is followed: it takes the
// player out of whatever runs, back to the menu and into the invited lobby for the host's room.
// A confirmation from anyone else is dropped with a log line.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Device;
}

namespace quorrel {

// data is the invitation as it arrived (its "I" names the host, its "T" the room type).
void AcceptInvitation(const nlohmann::json& data);
void RefuseInvitation(const std::string& hostId);
// True while this device has accepted the host's invitation and not refused it since.
bool HasAcceptedInvitationFrom(const std::string& hostId);

// Follows confirmations on this device from now on.
void InstallInviteConfirmation(engine::Device& device);

}  // namespace quorrel
