#pragma once
// The social network's side of the friends list: whether the player is logged in there, a login
// asking for the read permissions, and the query of the player's friends there ("{socialId}/friends",
// answered with {"data": [{"id": ...}, ...]}). One set per device; empty until a social-network
// client installs it, and an empty set counts as "not logged in, no login offered".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"

namespace quorrel {

struct SocialNetworkFriends {
  static constexpr const char* kReadPermissions[] = {"public_profile", "email", "user_friends"};

  std::function<bool()> isLoggedIn;
  // Calls back once with any result.
  std::function<void(const std::vector<std::string>& permissions, std::function<void()> done)> login;
  // Calls back once with the answer (null when the query failed).
  std::function<void(const std::string& path, std::function<void(const nlohmann::json& result)> done)> query;

  bool IsLoggedIn() const { return isLoggedIn && isLoggedIn(); }
  static SocialNetworkFriends& Current() { return engine::Device::Current().Static<SocialNetworkFriends>(); }
};

// The valid ids of a friends query's answer ("data"[]."id"); none when it has no "data" list.
std::optional<std::vector<std::string>> ReadSocialFriendIds(const nlohmann::json& result);

}  // namespace quorrel
