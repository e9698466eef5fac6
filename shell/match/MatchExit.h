#pragma once
// Leaving the table: the steps the pause screen's quit and the game-over screen's buttons share.
#include <string>

namespace quorrel {

inline constexpr const char* kMenuScene = "menu";
inline constexpr const char* kCurrentRoomKey = "CurrentRoom";

// Game time runs at its normal pace again.
void RestoreGameTime();
// The saved online room is no longer one to rejoin.
void ForgetRejoinRoom();
// Leaves the online match and forgets its seat profiles.
void DisconnectFromMatch();
// "QuitGame_" and the match's mode name, with "E_" in front during an event challenge.
std::string QuitEventName();
// Quits the running match, which loses it: normal game time, no room to rejoin, disconnected,
// the match's profiles and reward cards forgotten, the menu loaded, the quit reported.
void LeaveMatch();

}  // namespace quorrel
