#pragma once
// What one device holds of a match, by server index, so devices can be compared: directly in one
// process, or by a short hash that every device of a match prints alike.
#include <string>
#include <vector>

namespace quorrel {

class MultiplayerDataController;

struct DeviceMatchState {
  std::vector<std::vector<std::string>> hands;  // each sorted, by server index
  std::vector<std::string> pile;
  std::vector<std::string> deck;
  int winner = -1;  // server index of the winning seat, -1 while undecided
  int turn = -1;
  bool over = false;

  bool operator==(const DeviceMatchState&) const = default;
};

// The current device's table as it stands; winner as this device saw it (server index).
DeviceMatchState CaptureMatchState(const MultiplayerDataController& controller, int winner);

// 16 hex digits over the hands, both piles and the winner.
std::string MatchStateHash(const DeviceMatchState& state);

}  // namespace quorrel
