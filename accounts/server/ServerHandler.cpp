/*
 * Gives the account service its offline behaviour: requests finish with Success before they
 * return, and the user id comes from the local preferences. It also keeps the listeners for loaded
 * player data, which derived handlers announce through RaisePlayerDataLoaded. The object registers
 * itself as the instance in Awake and withdraws in OnDestroy.
 */
#include "accounts/server/ServerHandler.h"

#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/ProfileHandler.h"

namespace quorrel {

void ServerHandler::Awake() { RegisterInstance(this); }
void ServerHandler::OnDestroy() { ClearInstance(this); }

std::string ServerHandler::UserId() const { return AppPrefs::GetString(ProfileHandler::kUserIdKey, ""); }

int ServerHandler::AddPlayerDataLoadedListener(Listener listener) {
  playerDataLoadedListeners_.emplace_back(nextListenerId_, std::move(listener));
  // Returns the id just stored, then advances: the first listener gets 1, the next 2. Removal
  // doesn't lower the counter, so an old id can't hit a newer listener.
  return nextListenerId_++;
}

void ServerHandler::RemoveListener(int id) {
  std::erase_if(playerDataLoadedListeners_, [id](const auto& entry) { return entry.first == id; });
}

void ServerHandler::RaisePlayerDataLoaded() {
  // Because the loop walks the copy, a listener removed during the round still runs in it, and one
  // added waits for the next.
  const auto snapshot = playerDataLoadedListeners_;  // a listener may remove itself
  for (const auto& [id, listener] : snapshot) listener();
}

engine::Routine ServerHandler::CheckLogin() {
  engine::DeviceLog().Info("Local Login");
  co_await engine::NextFrame();
}

void ServerHandler::LoginAsCustom(const std::string&, const std::string&, Callback done) {
  Finish(done, ResponseType::Success);
}

void ServerHandler::ForgotPassword(const std::string&, Callback done) { Finish(done, ResponseType::Success); }

void ServerHandler::RegisterCustom(const std::string&, const std::string&, const std::string&, Callback done) {
  Finish(done, ResponseType::Success);
}

void ServerHandler::SignOut(Callback done, bool) { Finish(done, ResponseType::Success); }

}  // namespace quorrel
