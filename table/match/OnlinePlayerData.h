#pragma once
// One seat of a match played with other devices: who owns it and in what state it is.
#include <string>

#include <nlohmann/json.hpp>

namespace quorrel {

struct OnlinePlayerData {
  int localIndex = -1;  // the seat on this device; -1 while not yet placed
  std::string userId;
  bool isBot = false;
  bool isTimedOut = false;
  nlohmann::json profile = nlohmann::json::object();  // the short profile other players see
  bool hasAskedForPlayAgain = false;
  bool isConnected = true;  // false while the player is out of the room
};

}  // namespace quorrel
