#pragma once
// The remote configuration keys and the kind of value each one takes. The server checks what an
// operator publishes against this table and the game checks what it receives, so a value of the
// wrong kind never reaches a screen.
#include <cstdint>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorrel {

enum class RemoteValueKind { Text, Bool, Integer };

struct RemoteConfigKey {
  std::string_view name;
  RemoteValueKind kind;
};

std::span<const RemoteConfigKey> RemoteConfigKeys();
const RemoteConfigKey* FindRemoteConfigKey(std::string_view name);
// Integers must fit 32 bits; texts are JSON strings, booleans JSON booleans.
bool IsRemoteValueOfKind(const nlohmann::json& value, RemoteValueKind kind);

// "MaxLeaderboardPlayers": the size the server cuts every board to and the game ranks prizes by,
// so both read it alike. A value outside 1..500 would empty or bloat the boards: the default holds.
inline constexpr std::int64_t kDefaultLeaderboardPlayers = 50;
inline constexpr std::int64_t kLargestLeaderboardPlayers = 500;
inline bool IsUsableLeaderboardSize(std::int64_t players) { return players >= 1 && players <= kLargestLeaderboardPlayers; }

}  // namespace quorrel
