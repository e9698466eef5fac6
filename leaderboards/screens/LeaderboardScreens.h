#pragma once
// The leaderboards joined to the menu: the screen openers "Leaderboard" and "AdminLeaderboard"
// (which opens only for the account the server names administrator), the menu's prize check and
// weekly countdown, and the reward popup that the prize check shows.
namespace engine {
class Device;
}

namespace quorrel {

void InstallLeaderboardScreens(engine::Device& device);

}  // namespace quorrel
