#pragma once
// A headless device on the local network, for tests and measurements. A host announces its room,
// invites the first three devices whose details arrive, seats them in the order they accepted and
// starts; after each match it waits until every connected player has asked to play again, then
// starts the next. A joiner connects to the first host it hears (or to a given address, as a
// device that comes back into its match) and follows the host. Each plays its own seat with the
// computer rule and prints what it saw, seats as server indices:
//   M T S CODE   match M (from 1), turn T, server index S, the move
//   M T S WIN    a draw won the match
//   M T CAP      turn T passed without a winner
//   M STATE X    X: a hash of the final hands, both piles and the winner (MatchStateHash)
#include <cstdint>
#include <iosfwd>
#include <string>

namespace quorrel {

struct LanDeviceOptions {
  bool host = false;
  int matches = 1;  // the host's
  std::int32_t seed = 0;
  bool wild = false;
  bool team = false;
  int maxTurns = 1000;
  std::string hostAddress;  // a joiner: connect here instead of to the first host heard
  double waitSeconds = 60;  // for the players, or for a host and its first deal
};

// The exit code: 0 when every match was played; 1 when nobody came, or every player or the host
// left during a match (said on err).
int RunLanDevice(const LanDeviceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quorrel
