#pragma once
// What one device holds of its match at a moment, by server index, so that devices can be
// compared: every hand (sorted), the discard pile and the deck, the winner and the turn.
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

// The current device's table as the controller numbers it; without a seat list (a match against
// the computer) the seats are taken in table order.
DeviceMatchState CaptureDeviceMatchState(const MultiplayerDataController& controller, int winner);

// The "M STATE X" hash every headless device prints after a match: 16 hexadecimal digits over the
// hands, both piles and the winner, alike on every device that holds the same state.
std::string MatchStateHash(const DeviceMatchState& state);

}  // namespace quorrel
