/*
 * Compares two accounts of a turn by their moves alone and tests whether one seed can be reached
 * from another. Both comparisons leave out the timed-out mark, but only AlignedLength counts it,
 * since its result is a position in the account as received.
 */
#include "multiplayer/sync/TurnAccount.h"

#include <algorithm>

#include "table/cards/PseudoRandom.h"

namespace quorrel {

namespace {

constexpr const char* kTimedOutMark = "-3";

std::vector<std::string> Moves(const std::vector<std::string>& actions) {
  std::vector<std::string> moves;
  for (const std::string& action : actions) {
    if (action != kTimedOutMark) moves.push_back(action);
  }
  return moves;
}

}  // namespace

std::optional<std::size_t> AlignedLength(const std::vector<std::string>& applied, const std::vector<std::string>& account) {
  const std::vector<std::string> moves = Moves(applied);
  std::size_t matched = 0;
  for (std::size_t k = 0; k < account.size(); ++k) {
    // Stops before a mark that follows the last match: "-2" against "-2", "-3", "5C" gives 1, not
    // 2.
    if (matched == moves.size()) return k;
    if (account[k] == kTimedOutMark) continue;
    if (account[k] != moves[matched]) return std::nullopt;
    ++matched;
  }
  if (matched == moves.size()) return account.size();
  return std::nullopt;
}

bool IsEarlierAccount(const std::vector<std::string>& account, const std::vector<std::string>& applied) {
  const std::vector<std::string> earlier = Moves(account);
  const std::vector<std::string> moves = Moves(applied);
  // The size test must come first, or std::equal would read past the end of moves.
  return earlier.size() <= moves.size() && std::equal(earlier.begin(), earlier.end(), moves.begin());
}

bool SeedFollows(std::int32_t anchor, std::int32_t seed, int maxSteps) {
  std::int32_t state = anchor;
  // Compares maxSteps + 1 states, the anchor itself included.
  for (int step = 0; step <= maxSteps; ++step) {
    if (state == seed) return true;
    state = PseudoRandom::Next(state);
  }
  return false;
}

}  // namespace quorrel
