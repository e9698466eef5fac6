/*
 * Runs a series of online matches in one process and turns what happens into text lines and a
 * count of results, and reads the option texts for seats, link delay and loss. The run connects
 * the devices once, sets a delay and loss per link when no server is named, then starts and plays
 * the matches in turn over that same connection. Moves and wins reach the output through callbacks
 * while a match is being played, so they come before its closing AGREE or DIVERGED line. The
 * parsers return an error with the rule for the option instead of correcting a bad value.
 */
#include "app/simulate/OnlineSimulation.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/MultiplayerDataController.h"

namespace quorrel {

namespace {

// Link delays are drawn from the seed alone, so the same options give the same run.
double DrawDelay(std::uint64_t& state, double min, double max) {
  // The unsigned product wraps by design. The top 53 bits fill a double's precision, so unit lies
  // from 0 up to but not including 1. The state moves on even when min equals max.
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  const double unit = static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
  return min + (max - min) * unit;
}

// Eight hex digits from the machine's random source.
std::string RandomRunName() {
  // Not drawn from the seed: runs with equal options must still get different names on a shared
  // server. Leading zeros are kept, so 0x1f gives "0000001f".
  std::random_device device;
  const std::uint32_t value = device();
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name;
  for (int shift = 28; shift >= 0; shift -= 4) name += kDigits[(value >> shift) & 0xf];
  return name;
}

// The number must take up the whole text, so "1x" fails. from_chars also reads "nan" and "inf",
// hence the finite check.
std::optional<double> ParseDecimal(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

OnlineSimulationSummary RunOnlineSimulation(const OnlineSimulationOptions& options, std::ostream& out) {
  OnlineSimulationSummary summary;
  InProcessMatch match({.humans = options.humans,
                        .wild = options.wild,
                        .team = options.team,
                        .seed = options.seed,
                        .serviceSeed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(options.seed)) + 1,
                        .server = options.server,
                        .tokens = options.tokens,
                        .matchId = options.server.empty() ? std::string() : RandomRunName()});
  // The callbacks hold this by reference, so their lines carry the number of the match the loop
  // has reached.
  int current = 0;
  match.onMasterMove = [&](int turn, int seat, const std::string& code) {
    out << current << ' ' << turn << ' ' << seat << ' ' << code << '\n';
  };
  match.onMasterWin = [&](int turn, int seat, int points) {
    out << current << ' ' << turn << ' ' << seat << " WIN " << points << '\n';
  };
  // A failed connection is reported as match 0 and leaves the summary's counts at zero,
  // matchesPlayed included.
  if (!match.Connect()) {
    out << "0 DIVERGED the devices could not enter the room\n";
    return summary;
  }
  std::uint64_t draw = static_cast<std::uint64_t>(static_cast<std::uint32_t>(options.seed)) ^ 0x9e3779b97f4a7c15ull;
  // Link faults are the in-process service's; a real server has its own timing.
  if (options.server.empty()) {
    // One draw per member, so the order of Members() decides which link gets which delay.
    for (InProcessMatch::Member* member : match.Members()) {
      match.Service().SetLinkFaults(member->userId, {.delaySeconds = DrawDelay(draw, options.delayMin, options.delayMax),
                                                     .lossRate = options.loss});
    }
  }
  // A turn takes at most the turn time and the takeover waits; a stuck match is given up.
  const double matchSeconds = 40.0 * (options.maxTurns + 2);
  for (current = 1; current <= options.matches; ++current) {
    ++summary.matchesPlayed;
    if (!match.StartMatch()) {
      out << current << " DIVERGED a device never received the seat list\n";
      ++summary.diverged;
      break;
    }
    const auto outcome = match.PlayToEnd(options.maxTurns, matchSeconds);
    // A capped match is still compared below, so it counts in capped and also in agreed or
    // diverged.
    if (outcome == InProcessMatch::Outcome::Capped) {
      out << current << ' ' << options.maxTurns << " CAP\n";
      ++summary.capped;
    }
    // A stuck match is not compared; its text is never empty, so it counts as diverged and the
    // loop goes on.
    const std::string differences = outcome == InProcessMatch::Outcome::Stuck
                                        ? "stuck at turn " + std::to_string(match.StateOf(0).turn)
                                        : match.Differences();
    if (differences.empty()) {
      out << current << " AGREE\n";
      ++summary.agreed;
    } else {
      out << current << " DIVERGED " << differences << '\n';
      ++summary.diverged;
    }
  }
  return summary;
}

engine::Result<std::vector<int>> ParseHumanSeats(std::string_view text) {
  std::vector<int> seats;
  std::size_t start = 0;
  // With <= a trailing comma leaves one last empty item, which is refused: "0," comes back with
  // start 2 at size 2.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    int seat = -1;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), seat);
    if (item.empty() || error != std::errc{} || end != item.data() + item.size() || seat < 0 || seat > 3) {
      return engine::Error{"--humans needs server indices from 0 to 3 separated by commas"};
    }
    for (int known : seats) {
      if (known == seat) return engine::Error{"--humans names a seat twice"};
    }
    seats.push_back(seat);
    start = comma + 1;
  }
  bool master = false;
  for (int seat : seats) master = master || seat == 0;
  if (!master) return engine::Error{"--humans must include seat 0, the master's device"};
  return seats;
}

// The first dash splits the text, so "-1" has an empty minimum and "1e-1" a minimum of "1e"; both
// are refused. Without a dash, "0.3" serves as both ends.
engine::Result<std::pair<double, double>> ParseDelayRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  const auto min = ParseDecimal(text.substr(0, dash));
  const auto max = dash == std::string_view::npos ? min : ParseDecimal(text.substr(dash + 1));
  if (!min || !max || *min < 0 || *max < *min || *max > 10) {
    return engine::Error{"--delay needs MIN-MAX seconds with 0 <= MIN <= MAX <= 10"};
  }
  return std::pair{*min, *max};
}

engine::Result<double> ParseLossRate(std::string_view text) {
  const auto rate = ParseDecimal(text);
  if (!rate || *rate < 0 || *rate > 0.5) return engine::Error{"--loss needs a chance from 0 to 0.5"};
  return *rate;
}

}  // namespace quorrel
