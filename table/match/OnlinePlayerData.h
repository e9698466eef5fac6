#pragma once
// One seat of a match played with other devices: who owns it and in what state it is.
#include <string>

#include <nlohmann/json.hpp>

namespace quorrel {

struct OnlinePlayerData {
  int localIndex = 0;  // the seat on this device
  std::string userId;
  bool isBot = false;
  bool isTimedOut = false;
  nlohmann::json profile = nlohmann::json::object();  // the short profile other players see
  bool isPlayAgain = false;
  bool isConnected = true;
};

}  // namespace quorrel
