#pragma once
// The account service over the cloud backend: sign-in of every kind, the account's "users"
// document kept in step with the local profile, and the "devices" document that keeps one account
// on one device (a second device is asked; the first is logged out once it had checked in for more
// than two seconds).
//
// Uploads happen only when they cannot lose or overwrite progress: the device has checked in, no
// conflict question is open, and the cloud state of this sign-in is known (the account's document
// was read, confirmed absent, or the local data is bound to this account). An upload counts as
// synced only once its write succeeded; until then "PendingUpload" stays set and the next check-in
// uploads the whole data.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/profile/UserData.h"
#include "accounts/server/ServerHandler.h"
#include "accounts/signin/SocialLoginSdk.h"
#include "platform/cloud/CloudClient.h"

namespace quorrel {

class CloudServerHandler : public engine::Cloneable<CloudServerHandler, ServerHandler> {
 public:
  static constexpr double kDeviceCheckInGrace = 2.0;  // seconds since check-in before another device logs this one out
  static constexpr double kNewUserSeconds = 10.0;     // a credential sign-in of a younger account is NewUser
  static constexpr double kFetchRetrySeconds = 5.0;   // a failed read of the account's data is tried again
  static constexpr double kRetryListenSeconds = 2.0;  // after the device listener lost its server
  static constexpr double kSignOutSettleSeconds = 10.0;  // a sign-out waits this long for the check-in
  static constexpr const char* kPendingUploadKey = "PendingUpload";
  static constexpr const char* kUsersCollection = "users";
  static constexpr const char* kDevicesCollection = "devices";
  static constexpr const char* kDeviceField = "D";

  // prompt asks the player for the sign-in stand-ins' own login (StandInLoginUI by default).
  CloudServerHandler(std::shared_ptr<platform::cloud::CloudClient> client, StandInPrompt prompt);
  CloudServerHandler(const CloudServerHandler& other);

  std::string UserId() const override;
  engine::Routine CheckLogin() override;
  void FetchProfile() override;
  void UpdateProfile() override;
  void LoginAsGuest(Callback done) override;
  void LoginAsCustom(const std::string& email, const std::string& password, Callback done) override;
  void ForgotPassword(const std::string& email, Callback done) override;
  void LoginAsFacebook(Callback done) override;
  void LoginAsApple(Callback done) override;
  void LinkFacebook(Callback done) override;
  void RegisterCustom(const std::string& name, const std::string& email, const std::string& password,
                      Callback done) override;
  void SignOut(Callback done, bool updateProfileBeforeSignout) override;
  void DeleteAccount(Callback done) override;
  bool HasUserRegistered() const override;
  bool HasFacebookLinked() const override;
  void ForceLoginThisDevice() override;
  void ChangeName(const std::string& name) override;

  // The app quits: saves locally and uploads (or, with a conflict question open, signs out without
  // uploading). The caller keeps running frames until QuitWorkDone, for a bounded time.
  void OnApplicationQuit();
  bool QuitWorkDone() const { return quitWorkDone_; }

  bool HasDeviceChecked() const { return hasDeviceChecked_; }
  // A sign-in of any kind was asked for and has not been answered yet.
  bool SignInUnderWay() const { return *signInsUnderWay_ > 0; }
  bool IsCloudStateKnown() const { return cloudStateKnown_; }
  SocialLoginSdk& SocialSdk() { return *social_; }
  platform::cloud::CloudClient& Client() { return *client_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct Account {
    std::string email;
    std::string displayName;
  };
  // One sign-in request counted as under way until it is answered or its routine ends.
  class SignInRequest {
   public:
    explicit SignInRequest(std::shared_ptr<int> underWay) : underWay_(std::move(underWay)) { ++*underWay_; }
    ~SignInRequest() { Answered(); }
    SignInRequest(const SignInRequest&) = delete;
    SignInRequest& operator=(const SignInRequest&) = delete;
    void Answered() {
      if (underWay_) --*std::exchange(underWay_, nullptr);
    }

   private:
    std::shared_ptr<int> underWay_;
  };

  void OnSignInChanged(const std::optional<platform::cloud::CloudSession>& session);
  void StartDeviceListener();
  void StopDeviceListener();
  engine::Routine ListenToDevice(std::string uid, int generation);
  void CheckDevice(const nlohmann::json& snapshot);
  engine::Routine UpdateDeviceStatusOnDatabase(bool force);
  engine::Routine AskToTakeThisDevice();
  engine::Routine FetchProfileInternal();
  engine::Routine FetchDatabase(bool* read);
  engine::Routine RetryFetch(int generation);
  engine::Routine UpdateProfileInternal(bool full, bool* uploaded);
  engine::Routine UpdateDatabase(bool full, bool* uploaded);
  engine::Routine Upload(bool full, bool* uploaded);
  engine::Routine ReloadAccount();
  void SignOutHere();

  engine::Routine RunLoginAsGuest(Callback done);
  engine::Routine RunLoginAsCustom(std::string email, std::string password, Callback done);
  engine::Routine RunForgotPassword(std::string email, Callback done);
  engine::Routine RunRegisterCustom(std::string name, std::string email, std::string password, Callback done);
  engine::Routine SocialLogin(std::string* socialId);
  engine::Routine RunLoginAsFacebook(Callback done);
  engine::Routine RunLinkFacebook(Callback done);
  engine::Routine RunLoginAsApple(Callback done);
  engine::Routine RunSignOut(Callback done, bool updateProfileBeforeSignout);
  engine::Routine RunDeleteAccount(Callback done);
  engine::Routine RunQuit();

  void TakeSocialProfile(const std::string& socialId);
  ResponseType CredentialResult(const platform::cloud::CloudAnswer& answer) const;
  std::string SignedInUid() const;

  std::shared_ptr<platform::cloud::CloudClient> client_;
  StandInPrompt prompt_;
  std::shared_ptr<SocialLoginSdk> social_;
  Account account_;
  std::vector<std::string> providers_;
  std::string trackedUid_;      // the account the routines below work for; empty: none
  bool signInKnown_ = false;    // the first sign-in state was taken
  bool hasDeviceChecked_ = false;
  double deviceCheckInTime_ = 0;
  bool cloudStateKnown_ = false;
  bool fetchInFlight_ = false;
  bool askingToTakeDevice_ = false;
  bool uploadInFlight_ = false;
  bool quitWorkDone_ = true;
  int signInGeneration_ = 0;  // a new sign-in (or none) ends the routines of the previous one
  std::shared_ptr<int> signInsUnderWay_ = std::make_shared<int>(0);
  engine::RoutineId deviceListener_;
};

}  // namespace quorrel
