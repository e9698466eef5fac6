/*
 * Converts board entries to and from their stored maps, and rejects a whole list when one entry
 * lacks a usable id or win count.
 */
#include "leaderboards/store/LeaderboardPlayer.h"

#include <limits>

namespace quorrel {

namespace {

constexpr std::size_t kLongestBoard = 1000;
constexpr std::size_t kLongestUid = 128;

}  // namespace

UserData LeaderboardPlayer::ToDictionary() const {
  return {{"I", uid}, {"P", profile.ToShortDictionary()}, {"W", wins}};
}

std::optional<std::vector<LeaderboardPlayer>> ParsePlayers(const UserData& players) {
  if (!players.is_array() || players.size() > kLongestBoard) return std::nullopt;
  std::vector<LeaderboardPlayer> parsed;
  parsed.reserve(players.size());
  for (const auto& entry : players) {
    // A bad entry fails the list instead of being skipped, since skipping would move up the ranks
    // of those after it.
    if (!entry.is_object()) return std::nullopt;
    const auto uid = entry.find("I");
    const auto wins = entry.find("W");
    if (uid == entry.end() || !uid->is_string() || uid->get_ref<const std::string&>().size() > kLongestUid) return std::nullopt;
    if (wins == entry.end() || !wins->is_number_integer()) return std::nullopt;
    // Read at 64 bits so that 4294967297 fails the range check instead of wrapping to 1 win.
    const auto count = wins->get<std::int64_t>();
    if (count < 0 || count > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    LeaderboardPlayer player{.uid = uid->get<std::string>(), .profile = {}, .wins = static_cast<std::int32_t>(count)};
    // Cleared first, so a missing or unreadable profile leaves an empty name.
    player.profile.name.clear();
    if (const auto profile = entry.find("P"); profile != entry.end()) {
      if (auto read = ProfileInfo::FromShortDictionary(*profile)) player.profile = std::move(read).value();
    }
    parsed.push_back(std::move(player));
  }
  return parsed;
}

}  // namespace quorrel
