#pragma once
// The game's account service: signs the player in and out, keeps the account's cloud document in
// step with the local profile, and keeps one account on one device at a time. This class is the
// offline base (never signed in: every request succeeds at once, nothing is stored remotely);
// CloudServerHandler is the implementation over the cloud backend. Whichever is used is Instance.
//
// Requests run over several frames and call their callback (which may be empty) exactly once, on
// the main thread, with the outcome.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class ServerHandler : public engine::Cloneable<ServerHandler>, public engine::DeviceSingleton<ServerHandler> {
 public:
  using Callback = std::function<void(ResponseType)>;
  using Listener = std::function<void()>;

  virtual bool IsAuthenticated() const { return isAuthenticated_; }
  // The signed-in account's id; with none signed in, the account the local data belongs to (the
  // preferences value "UserId"), or empty.
  virtual std::string UserId() const;
  // A conflict question is open; while it is, nothing is uploaded.
  bool HasDataConflict() const { return hasDataConflict_; }
  void SetHasDataConflict(bool open) { hasDataConflict_ = open; }

  // OnPlayerDataLoaded: the player's data is final for this start (no account, data downloaded,
  // or the local data confirmed current). The result removes the listener again.
  int AddPlayerDataLoadedListener(Listener listener);
  void RemoveListener(int id);

  // Run by the start scene before the main menu loads.
  virtual engine::Routine CheckLogin();
  virtual void FetchProfile() {}
  virtual void UpdateProfile() {}
  virtual void LoginAsGuest(Callback done) { Finish(done, ResponseType::Success); }
  virtual void LoginAsCustom(const std::string& email, const std::string& password, Callback done);
  virtual void ForgotPassword(const std::string& email, Callback done);
  virtual void LoginAsFacebook(Callback done) { Finish(done, ResponseType::Success); }
  virtual void LoginAsApple(Callback done) { Finish(done, ResponseType::Success); }
  virtual void LinkFacebook(Callback done) { Finish(done, ResponseType::Success); }
  virtual void RegisterCustom(const std::string& name, const std::string& email, const std::string& password,
                              Callback done);
  // With updateProfileBeforeSignout the whole data is uploaded first; a requested upload that
  // does not succeed gives Failed and leaves the player signed in with the data intact.
  virtual void SignOut(Callback done, bool updateProfileBeforeSignout);
  virtual void DeleteAccount(Callback done) { Finish(done, ResponseType::Success); }
  virtual bool HasUserRegistered() const { return false; }
  virtual bool HasFacebookLinked() const { return false; }
  virtual void ForceLoginThisDevice() {}
  virtual void ChangeName(const std::string& /*name*/) {}

 protected:
  void Awake() override;
  void OnDestroy() override;

  void RaisePlayerDataLoaded();
  static void Finish(const Callback& done, ResponseType result) {
    if (done) done(result);
  }

  bool isAuthenticated_ = false;
  bool hasDataConflict_ = false;

 private:
  int nextListenerId_ = 1;
  std::vector<std::pair<int, Listener>> playerDataLoadedListeners_;
};

}  // namespace quorrel
