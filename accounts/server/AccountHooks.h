#pragma once
// What the account service needs from the rest of the game, installed by the app (one set per
// device). Each is optional; an empty hook does nothing, and an empty reachability check counts the
// internet as reachable (a request without a network then fails by itself).
#include <functional>
#include <string>

namespace quorrel {

struct AccountHooks {
  std::function<bool()> isInternetReachable;
  // The online connection's ConnectToServer (forced: reconnect even when connected).
  std::function<void(bool forced)> connectToServer;
  // Another account was signed in: a connection up (or coming up) under another id than the
  // player's own now logs in again under it; a connection that is down stays down.
  std::function<void()> followOwnId;
  // The user id the online connection is up under; empty when it is down.
  std::function<std::string()> connectedUserId;
  // Forget the reward multipliers applied to the coming match.
  std::function<void()> resetMultipliers;

  bool IsInternetReachable() const { return !isInternetReachable || isInternetReachable(); }
  void ConnectToServer(bool forced) const {
    if (connectToServer) connectToServer(forced);
  }
  void FollowOwnId() const {
    if (followOwnId) followOwnId();
  }

  static AccountHooks& Current();
};

}  // namespace quorrel
