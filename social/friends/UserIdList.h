#pragma once
// User ids that come from outside (typed by the player, read from an invite link, a social-network
// answer or the preferences file) become chat addresses, so each is checked where it enters: 1 to
// 64 letters, digits, "_" or "-". Ids are kept in lower case, as the chat service folds them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

inline constexpr std::size_t kMaxUserIdLength = 64;

bool IsValidUserId(std::string_view id);
// The id trimmed of blanks and in lower case; none when it is not a valid id then.
std::optional<std::string> NormalisedUserId(std::string_view typed);

// A preferences key holding a JSON array of user id texts ("Friends", "BlockedUsers"). Reading
// drops entries that are not valid ids and repeats, with a log line; an unreadable value reads empty.
std::vector<std::string> LoadUserIdList(std::string_view key);
// Writes the list as a JSON array and saves the preferences file.
void SaveUserIdList(std::string_view key, const std::vector<std::string>& ids);

}  // namespace quorrel
