#pragma once
// A board's rows (rank, profile, wins) and the reward a rank earns, as the board, prize and
// administration screens show them. The row and reward elements are children found by name:
// "Rank", "Avatar", "Name", "Wins", and the reward's "Items", "Coin", "Coins".
#include <cstdint>
#include <string>
#include <vector>

#include "leaderboards/store/LeaderboardPlayer.h"

namespace engine {
class GameObject;
}

namespace quorrel {

// Rank 0 or below shows "-" and no reward.
void SetPlayerRow(engine::GameObject& row, const LeaderboardPlayer& player, std::int32_t rank, LeaderboardType board);
// A rank above the board size (or below 1) shows nothing.
void SetRewardView(engine::GameObject& view, std::int32_t rank, LeaderboardType board);

// Rows cloned from the list's "Row" template, one per entry, ranks from 1; the local player's
// entry also fills `myself` with its rank and reward.
void FillBoardRows(engine::GameObject& board, const std::vector<LeaderboardPlayer>& players, const std::string& localUid,
                   LeaderboardPlayer& local, LeaderboardType type);

}  // namespace quorrel
