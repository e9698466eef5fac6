#pragma once
// The master's seat list while players move from a search channel into a game room: the humans
// of the list already published keep their seats (one who never comes becomes a bot by the
// match's own leave and time-out rules) and arrivals take free bot seats, the seat opposite first.
// A known 2v2 partner always sits opposite the master.
#include <string>
#include <vector>

#include "table/match/OnlinePlayerData.h"

namespace quorrel {

std::vector<OnlinePlayerData> KeepSeatsAndAddArrivals(std::vector<OnlinePlayerData> seats,
                                                      const std::vector<OnlinePlayerData>& arrivals,
                                                      const std::string& partnerId);

}  // namespace quorrel
