/*
 * Turns the social network's answer to a friends query into user ids in the form the friends lists
 * use.
 */
#include "social/friends/SocialNetworkFriends.h"

#include "social/friends/UserIdList.h"

namespace quorrel {

std::optional<std::vector<std::string>> ReadSocialFriendIds(const nlohmann::json& result) {
  if (!result.is_object() || !result.contains("data") || !result["data"].is_array()) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& entry : result["data"]) {
    if (!entry.is_object() || !entry.contains("id")) continue;
    const auto& id = entry["id"];
    // The network's ids are numbers or their decimal texts.
    auto valid = id.is_string() ? NormalisedUserId(id.get<std::string>())
                 : id.is_number_unsigned() ? std::optional<std::string>(std::to_string(id.get<std::uint64_t>()))
                                           : std::nullopt;
    // An entry with no usable id is passed over, so one bad entry doesn't cost the others.
    // Negative and fractional numbers are passed over too.
    if (valid) ids.push_back(std::move(*valid));
  }
  return ids;
}

}  // namespace quorrel
