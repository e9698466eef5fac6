#pragma once
// The leaderboard screens' component types, known to the templates (registered once per process).
namespace quorrel {

void RegisterLeaderboardComponents();

}  // namespace quorrel
