#pragma once
// The shapes of an invite link. The deep link names the sender: DeepLink + "/invited/" + user id.
// The long link wraps it for the link service: BaseLink + the service's fixed query + "&link=" +
// the deep link. The short link the service makes of a long one is its address + "/l/" + a code.
// Reading accepts only our own prefixes, takes the id up to "?", "#" or "/", percent-decodes it and
// checks it as a user id: a link of anybody else's names nobody.
#include <optional>
#include <string>
#include <string_view>

namespace quorrel {

// The desktop's link handler passes links of the game's own scheme: "quorrel://invited/" + id.
inline constexpr const char* kAppInvitePrefix = "quorrel://invited/";

struct InviteLinkSettings {
  std::string BaseLink = "https://quorrel.example/link";  // the link service's prefix for the game
  std::string DeepLink = "https://quorrel.example";       // where links point into
  std::string BundleID = "com.quorrel.game";
  std::string AppStoreID = "1000000000";

  std::string InvitePrefix() const { return DeepLink + "/invited/"; }
};

std::string InviteDeepLink(const InviteLinkSettings& settings, const std::string& userId);
std::string LongInviteLink(const InviteLinkSettings& settings, const std::string& userId);

// The sender named by a deep or long link of ours; none for anything else.
std::optional<std::string> InviterOfLink(const InviteLinkSettings& settings, std::string_view url);
// The code of a short link ("…/l/CODE"), none when the address is not one.
std::optional<std::string> ShortLinkCode(std::string_view url);

}  // namespace quorrel
