#pragma once
// The remote configuration keys and the kind of value each one takes. The server checks what an
// operator publishes against this table and the game checks what it receives, so a value of the
// wrong kind never reaches a screen.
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

}  // namespace quorrel
