#pragma once
// One entry of a board: the account id, the short profile others see and the wins. A board
// document comes from the network, so its list is checked where it is read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/profile/ProfileInfo.h"

namespace quorrel {

struct LeaderboardPlayer {
  std::string uid;
  ProfileInfo profile;
  std::int32_t wins = 0;

  // {"I": uid, "P": short profile map, "W": wins}
  UserData ToDictionary() const;
};

// The "players" list of a board document, in order, or nullopt when it is not a list of entries
// or is longer than any board. An entry whose profile does not read keeps its place with a
// nameless default profile, so ranks stay those of the document.
std::optional<std::vector<LeaderboardPlayer>> ParsePlayers(const UserData& players);

}  // namespace quorrel
