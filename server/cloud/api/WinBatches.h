#pragma once
// The wins of one board's period, applied together: requests that arrive while a transaction on
// their board is under way wait, and the next transaction applies all of them at once. One board
// document is one hot row, and a transaction per win would cap the board at the rate of commits;
// a batch pays one commit for many wins. Each win still counts once per win id, and the count of
// a player's wins is the server's own.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "server/cloud/api/ApiContext.h"

namespace cloud {

struct BoardWin {
  std::string uid;
  std::string winId;
  nlohmann::json profile;  // the short profile map, checked
};

// The answer {"period", "players", "wins", "counted"} for this win, once its batch committed.
ApiResponse AddBoardWin(ApiContext& context, const DocKey& board, BoardWin win, std::size_t maxPlayers);

}  // namespace cloud
