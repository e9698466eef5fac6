#pragma once
// The player's own friends: the user ids kept under "Friends" in the preferences file, added by id
// (AddFriendUI), from the match screen, or by opening each other's invite link.
#include <string>
#include <vector>

namespace quorrel {

inline constexpr const char* kFriendsKey = "Friends";

std::vector<std::string> LoadFriends();
// Adds the id unless it is there already (or not a valid id) and saves; true when added.
bool AddFriend(const std::string& userId);
// Has the connection follow the id's presence too (the finder and the live chat list it when it
// comes online).
void FollowFriend(const std::string& userId);

}  // namespace quorrel
