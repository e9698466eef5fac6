/*
 * Builds and reads invite links. LongInviteLink puts the result of InviteDeepLink at the end of
 * its query, and InviterOfLink goes the other way: it tries the app scheme, then the deep link,
 * then the long link, with the same cut, decode and id check for each. ShortLinkCode stands apart,
 * as it extracts a code and names no sender.
 */
#include "social/invitations/InviteLinks.h"

#include <algorithm>
#include <cctype>

#include "server/cloud/api/RequestChecks.h"
#include "social/friends/UserIdList.h"

namespace quorrel {

namespace {

// Without a delimiter the search gives npos, and substr then returns the whole text.
std::string_view UpToDelimiter(std::string_view text) { return text.substr(0, text.find_first_of("?#/")); }

}  // namespace

std::string InviteDeepLink(const InviteLinkSettings& settings, const std::string& userId) {
  return settings.InvitePrefix() + cloud::PercentEncode(userId);
}

std::string LongInviteLink(const InviteLinkSettings& settings, const std::string& userId) {
  return settings.BaseLink + "?afl=&amv=0&apn=" + settings.BundleID + "&ibi=" + settings.BundleID +
         "&ifl=&ipfl=&efr=1&isi=" + settings.AppStoreID + "&link=" + InviteDeepLink(settings, userId);
}

std::optional<std::string> InviterOfLink(const InviteLinkSettings& settings, std::string_view url) {
  if (url.starts_with(kAppInvitePrefix)) {
    // The cut comes before the decoding, so an encoded "%2F" does not end the id early; it is
    // decoded and left to the id check.
    return NormalisedUserId(cloud::PercentDecode(UpToDelimiter(url.substr(std::string_view(kAppInvitePrefix).size()))));
  }
  const std::string prefix = settings.InvitePrefix();
  if (url.starts_with(prefix)) return NormalisedUserId(cloud::PercentDecode(UpToDelimiter(url.substr(prefix.size()))));
  if (!url.starts_with(settings.BaseLink + "?")) return std::nullopt;
  // The long link: its "link" value is the deep link.
  for (const auto& [name, value] : cloud::ParseQueryString(url.substr(settings.BaseLink.size() + 1))) {
    if (name == "link" && std::string_view(value).starts_with(prefix)) {
      return NormalisedUserId(cloud::PercentDecode(UpToDelimiter(std::string_view(value).substr(prefix.size()))));
    }
  }
  return std::nullopt;
}

std::optional<std::string> ShortLinkCode(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  const std::size_t path = url.find('/', scheme + 3);
  if (path == std::string_view::npos || url.substr(path, 3) != "/l/") return std::nullopt;
  const std::string_view code = UpToDelimiter(url.substr(path + 3));
  if (code.empty() || code.size() > 64 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
    return std::nullopt;
  }
  return std::string(code);
}

}  // namespace quorrel
