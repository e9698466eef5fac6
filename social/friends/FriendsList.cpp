/*
 * Keeps the player's friend ids in the preferences, read afresh at each use, and separately
 * extends the ids the connection follows. Storing an id does not follow it, so callers that want
 * both use both functions.
 */
#include "social/friends/FriendsList.h"

#include <algorithm>

#include "multiplayer/MultiplayerHandler.h"
#include "social/friends/UserIdList.h"

namespace quorrel {

std::vector<std::string> LoadFriends() { return LoadUserIdList(kFriendsKey); }

bool AddFriend(const std::string& userId) {
  if (!IsValidUserId(userId)) return false;
  auto friends = LoadFriends();
  if (std::find(friends.begin(), friends.end(), userId) != friends.end()) return false;
  friends.push_back(userId);
  SaveUserIdList(kFriendsKey, friends);
  return true;
}

void FollowFriend(const std::string& userId) {
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (!connection || !IsValidUserId(userId)) return;
  // The connection is handed the ids it already follows plus this one, not the new id alone.
  std::vector<std::string> followed = connection->UserFriendIds;
  if (std::find(followed.begin(), followed.end(), userId) == followed.end()) followed.push_back(userId);
  connection->AddFriends(followed);
}

}  // namespace quorrel
