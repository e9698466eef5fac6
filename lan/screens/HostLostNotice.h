#pragma once
// Tells a player on the local network, during a match, that the host has gone. The match goes on
// on this device, which is now its own master and plays the missing seats with the computer rule;
// the notice says so once.
namespace quorrel {

inline constexpr const char* kHostLostTitle = "HOST LEFT";
inline constexpr const char* kHostLostMessage = "The host has left the game. The match goes on against the computer.";

// Follows the current device's connection events; once per device.
void FollowHostLoss();

}  // namespace quorrel
