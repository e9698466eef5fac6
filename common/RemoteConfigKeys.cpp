/*
 * Looks configuration names up in one fixed table and tests whether a JSON value has the kind a
 * name calls for, so a caller finds the key first and then checks the value against that key's
 * kind.
 */
#include "common/RemoteConfigKeys.h"

#include <array>
#include <cstdint>
#include <limits>

namespace quorrel {

namespace {

constexpr std::array kKeys{
    RemoteConfigKey{"Version", RemoteValueKind::Text},
    RemoteConfigKey{"ForceUpdate", RemoteValueKind::Bool},
    RemoteConfigKey{"MaxLeaderboardPlayers", RemoteValueKind::Integer},
    RemoteConfigKey{"DefaultGameMode", RemoteValueKind::Integer},
    RemoteConfigKey{"IsNews", RemoteValueKind::Bool},
    RemoteConfigKey{"NewsShowOnce", RemoteValueKind::Bool},
    RemoteConfigKey{"NewsTitle", RemoteValueKind::Text},
    RemoteConfigKey{"NewsHeader", RemoteValueKind::Text},
    RemoteConfigKey{"NewsLine1", RemoteValueKind::Text},
    RemoteConfigKey{"NewsLine2", RemoteValueKind::Text},
    RemoteConfigKey{"NewsLine3", RemoteValueKind::Text},
    RemoteConfigKey{"NewsLink", RemoteValueKind::Text},
    RemoteConfigKey{"AllowReview", RemoteValueKind::Bool},
};

}  // namespace

// The span, like the pointers the lookup returns, refers to a constant table that lives as long as
// the program.
std::span<const RemoteConfigKey> RemoteConfigKeys() { return kKeys; }

const RemoteConfigKey* FindRemoteConfigKey(std::string_view name) {
  for (const RemoteConfigKey& key : kKeys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

bool IsRemoteValueOfKind(const nlohmann::json& value, RemoteValueKind kind) {
  switch (kind) {
    case RemoteValueKind::Text:
      return value.is_string();
    case RemoteValueKind::Bool:
      return value.is_boolean();
    case RemoteValueKind::Integer:
      // Unsigned values are tested first: read as a signed 64-bit number, 18446744073709551615
      // would turn into -1 and pass the range check below.
      if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
      if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
      }
      // A number stored as floating point is refused even when whole, such as 5.0.
      return false;
  }
  return false;
}

}  // namespace quorrel
