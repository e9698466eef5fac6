#pragma once
// Who plays on this device, as the connection needs it: the ids the own player id is chosen from
// and the short profile other players see ("N", "A", "F", "f"). The profile keeps it up to date;
// until then the player has neither a social nor a cloud id and an empty short profile.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorrel {

struct LocalPlayer {
  std::string socialId;
  std::string cloudUserId;
  nlohmann::json shortProfile = nlohmann::json::object();

  static LocalPlayer& Current();
};

// The social-network id when there is one, else the cloud user id, else the device's identifier,
// in lower case: the chat service folds ids to lower case, and a device must recognise itself in
// what comes back.
std::string ChooseOwnUserId(std::string_view socialId, std::string_view cloudUserId, std::string_view deviceId);

}  // namespace quorrel
