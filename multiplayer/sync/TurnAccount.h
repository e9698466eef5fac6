#pragma once
// Comparing accounts of one turn, and placing a message in its match.
//
// Two accounts of a turn agree when they do the same to the table: "-3" only marks the seat timed
// out, so a takeover that played what the owner played ("-2", "-3", "5C" against "-2", "5C")
// agrees with it.
//
// A match is told from the one before by the shared seed every message carries: every device
// steps the generator forward from the deal (two shuffles, then the computer players' choices),
// so each message of a match carries a seed reached from the seed at its first turn, and one of
// the match before does not (the next deal starts where the last match's generator stopped).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

// How far account reaches along the same moves as applied: the number of account's actions that
// do what applied did, or none when account does something else (or less).
std::optional<std::size_t> AlignedLength(const std::vector<std::string>& applied, const std::vector<std::string>& account);
// account does nothing that applied does not: it is applied's, or the start of it.
bool IsEarlierAccount(const std::vector<std::string>& account, const std::vector<std::string>& applied);

// The generator reaches seed from anchor in at most maxSteps steps.
bool SeedFollows(std::int32_t anchor, std::int32_t seed, int maxSteps);

}  // namespace quorrel
