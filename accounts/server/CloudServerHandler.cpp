#include "accounts/server/CloudServerHandler.h"

#include <algorithm>
#include <utility>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/LocalBlocks.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/server/AccountHooks.h"
#include "accounts/server/AwaitedAnswer.h"
#include "accounts/server/RememberedSignIn.h"
#include "accounts/signin/PlatformSignIn.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"

namespace quorrel {

namespace {

using platform::cloud::CloudAnswer;

// The server rejects the trailing line feed that the e-mail check tolerates.
std::string TrimEmail(const std::string& email) {
  const auto first = email.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = email.find_last_not_of(" \t\r\n");
  return email.substr(first, last - first + 1);
}

constexpr const char* kProfileKeys[] = {"N", "E", "L", "X", "A", "F"};

double RealNow() { return engine::CurrentDevice().GetClock().RealTime(); }

ResponseType OkOrFailed(const CloudAnswer& answer) { return answer.ok() ? ResponseType::Success : ResponseType::Failed; }

// A sign-in whose answer came after a newer sign-in or sign-out was asked for changed nothing.
ResponseType SignInResult(const CloudAnswer& answer) {
  return platform::cloud::IsSuperseded(answer) ? ResponseType::Canceled : OkOrFailed(answer);
}

void LogRefusal(const std::string& what, const CloudAnswer& answer) {
  engine::DeviceLog().Warning(what + " failed: " + (answer.error.empty() ? std::to_string(answer.status) : answer.error));
}

}  // namespace

CloudServerHandler::CloudServerHandler(std::shared_ptr<platform::cloud::CloudClient> client, StandInPrompt prompt)
    : client_(std::move(client)), prompt_(std::move(prompt)), social_(std::make_shared<SocialLoginSdk>(client_, prompt_)) {}

CloudServerHandler::CloudServerHandler(const CloudServerHandler& other)
    : engine::Cloneable<CloudServerHandler, ServerHandler>(other),
      client_(other.client_),
      prompt_(other.prompt_),
      social_(other.social_) {}

void CloudServerHandler::Awake() {
  ServerHandler::Awake();
  const auto dataDir = engine::CurrentDevice().DataDir();
  if (!client_->Session()) {
    if (auto remembered = LoadRememberedSignIn(dataDir)) client_->RestoreSession(std::move(*remembered));
  }
  client_->SetSessionListener([this, dataDir](const std::optional<platform::cloud::CloudSession>& session) {
    RememberSignIn(dataDir, session);
    OnSignInChanged(session);
  });
}

void CloudServerHandler::Start() { OnSignInChanged(client_->Session()); }

void CloudServerHandler::OnDestroy() {
  client_->SetSessionListener({});
  StopDeviceListener();
  ServerHandler::OnDestroy();
}

std::string CloudServerHandler::SignedInUid() const { return client_->Session() ? client_->Session()->uid : ""; }

std::string CloudServerHandler::UserId() const {
  const std::string uid = SignedInUid();
  return uid.empty() ? ServerHandler::UserId() : uid;
}

// ---- sign-in state and the device link ----

void CloudServerHandler::OnSignInChanged(const std::optional<platform::cloud::CloudSession>& session) {
  const std::string uid = session ? session->uid : "";
  if (session) providers_ = session->providers;
  if (signInKnown_ && uid == trackedUid_) return;  // a renewed token of the same sign-in
  const bool switched = std::exchange(signInKnown_, true);  // from the state this run began with
  const bool wasSignedIn = !trackedUid_.empty();
  trackedUid_ = uid;
  ++signInGeneration_;
  hasDeviceChecked_ = false;
  cloudStateKnown_ = false;
  fetchInFlight_ = false;
  StopDeviceListener();
  if (!wasSignedIn && uid.empty()) RaisePlayerDataLoaded();  // a guest start: the local data is final
  isAuthenticated_ = !uid.empty();
  engine::DeviceLog().Info(std::string("Authenticated Changed: ") + (isAuthenticated_ ? "True" : "False"));
  if (isAuthenticated_) {
    StartRoutine(ReloadAccount());
    StartDeviceListener();
    // A registration or a sign-in from an anonymous account: a connection up under the old id
    // follows to the new one. A run that starts signed in connects at its check-in.
    if (switched) AccountHooks::Current().FollowOwnId();
  } else {
    account_ = {};
    providers_.clear();
    // After a sign-out the connection takes this device's own id; a guest start changes no id.
    if (wasSignedIn) AccountHooks::Current().ConnectToServer(true);
  }
}

void CloudServerHandler::StartDeviceListener() {
  StopDeviceListener();
  deviceListener_ = StartRoutine(ListenToDevice(SignedInUid(), signInGeneration_));
}

void CloudServerHandler::StopDeviceListener() {
  if (deviceListener_) StopRoutine(std::exchange(deviceListener_, {}));
}

engine::Routine CloudServerHandler::ListenToDevice(std::string uid, int generation) {
  std::optional<std::int64_t> since;
  while (generation == signInGeneration_) {
    AwaitedAnswer change;
    client_->Listen(kDevicesCollection, uid, since, change.Completion());
    auto arrived = change.Arrival();
    co_await arrived;
    if (generation != signInGeneration_) co_return;
    const CloudAnswer& answer = change.Answer();
    if (answer.status == 204) continue;  // no change within the wait
    if (!answer.ok() || !answer.body.is_object()) {
      engine::DeviceLog().Error("Document Snapshot should not be null (" + answer.error + ")");
      co_await engine::WaitForRealSeconds(kRetryListenSeconds);
      continue;
    }
    const nlohmann::json snapshot = answer.body;
    if (const auto version = snapshot.find("version"); version != snapshot.end() && version->is_number_integer()) {
      since = version->get<std::int64_t>();
    }
    CheckDevice(snapshot);
  }
}

void CloudServerHandler::CheckDevice(const nlohmann::json& snapshot) {
  if (!isAuthenticated_) return;
  ProfileHandler* profile = ProfileHandler::Instance();
  if (!snapshot.value("exists", false)) {
    // The first device of this account claims it. The account's data is read before anything goes
    // up: a "users" document may exist while "devices" does not.
    StartRoutine(UpdateDeviceStatusOnDatabase(false));
    FetchProfile();
    return;
  }
  const nlohmann::json* fields = snapshot.contains("fields") ? &snapshot["fields"] : nullptr;
  const auto owner = fields && fields->is_object() ? ReadText(*fields, kDeviceField) : std::nullopt;
  if (owner.value_or("") != engine::CurrentDevice().UniqueId()) {
    if (hasDeviceChecked_ && RealNow() - deviceCheckInTime_ > kDeviceCheckInGrace) {
      // Another device took the account while this one was playing.
      hasDeviceChecked_ = false;
      SignOutHere();
      if (profile) profile->StartRoutine(profile->ForcedLogout());
    } else if (!askingToTakeDevice_) {
      StartRoutine(AskToTakeThisDevice());
    }
    return;
  }
  hasDeviceChecked_ = true;
  deviceCheckInTime_ = RealNow();
  if (cloudStateKnown_ || fetchInFlight_ || !profile) return;  // a repeated check-in changes nothing
  if (AppPrefs::GetString(ProfileHandler::kUserIdKey, "") != SignedInUid()) {
    // The local data is not this account's yet (or is another account's): read the account first.
    FetchProfile();
    return;
  }
  cloudStateKnown_ = true;
  if (AppPrefs::GetInt(kPendingUploadKey, 0) == 1) {
    // Changes that never reached the cloud: the whole data goes up instead of being assumed synced.
    StartRoutine(UpdateDatabase(true, nullptr));
  } else {
    profile->MarkCurrentDataAsSynced();
    AccountHooks::Current().ConnectToServer(false);
  }
  RaisePlayerDataLoaded();
}

engine::Routine CloudServerHandler::AskToTakeThisDevice() {
  askingToTakeDevice_ = true;
  if (ProfileHandler* profile = ProfileHandler::Instance()) co_await profile->DifferentDeviceLinked();
  askingToTakeDevice_ = false;
}

engine::Routine CloudServerHandler::UpdateDeviceStatusOnDatabase(bool force) {
  const std::string uid = SignedInUid();
  if (uid.empty()) co_return;
  AwaitedAnswer written;
  client_->MergeDocument(kDevicesCollection, uid, {{kDeviceField, engine::CurrentDevice().UniqueId()}},
                         written.Completion());
  auto arrived = written.Arrival();
  co_await arrived;
  if (!written.Answer().ok()) LogRefusal("Claiming the account for this device", written.Answer());
  if (force && !AppPrefs::GetString(ProfileHandler::kUserIdKey, "").empty()) FetchProfile();
}

void CloudServerHandler::ForceLoginThisDevice() {
  if (isAuthenticated_) StartRoutine(UpdateDeviceStatusOnDatabase(true));
}

// ---- the account's data ----

void CloudServerHandler::FetchProfile() { StartRoutine(FetchProfileInternal()); }

engine::Routine CloudServerHandler::FetchProfileInternal() {
  if (!isAuthenticated_) {
    co_await engine::NextFrame();
    co_return;
  }
  if (fetchInFlight_) co_return;  // the read in flight answers for this one too
  fetchInFlight_ = true;
  const int generation = signInGeneration_;
  bool read = false;
  co_await FetchDatabase(&read);
  if (generation != signInGeneration_) co_return;
  fetchInFlight_ = false;
  if (ProfileHandler* profile = ProfileHandler::Instance()) profile->SaveProfile();
  RaisePlayerDataLoaded();
  if (!read) StartRoutine(RetryFetch(generation));
}

engine::Routine CloudServerHandler::RetryFetch(int generation) {
  co_await engine::WaitForRealSeconds(kFetchRetrySeconds);
  if (generation == signInGeneration_ && !cloudStateKnown_) FetchProfile();
}

engine::Routine CloudServerHandler::FetchDatabase(bool* read) {
  if (!AccountHooks::Current().IsInternetReachable()) co_return;
  const std::string uid = SignedInUid();
  AwaitedAnswer document;
  client_->ReadDocument(kUsersCollection, uid, document.Completion());
  auto arrived = document.Arrival();
  co_await arrived;
  ProfileHandler* profile = ProfileHandler::Instance();
  if (uid.empty() || SignedInUid() != uid || !profile) co_return;
  const CloudAnswer& answer = document.Answer();
  if (!answer.ok() || !answer.body.is_object()) {
    LogRefusal("Reading the account's data", answer);
    co_return;
  }
  *read = true;
  const nlohmann::json fields = answer.body.value("fields", nlohmann::json::object());
  const bool hasProfile = fields.is_object() && std::ranges::any_of(kProfileKeys, [&](const char* key) {
                            return fields.contains(key);
                          });
  if (!answer.body.value("exists", false) || !hasProfile) {
    // A new account: the player's local progress becomes its data.
    co_await ReloadAccount();
    if (SignedInUid() != uid) co_return;
    if (!account_.displayName.empty()) profile->Profile().name = account_.displayName;
    if (!account_.email.empty()) profile->Profile().email = account_.email;
    cloudStateKnown_ = true;
    co_await Upload(true, nullptr);
    co_return;
  }
  cloudStateKnown_ = true;
  profile->SetSyncedData(fields);
}

void CloudServerHandler::UpdateProfile() {
  if (hasDeviceChecked_) StartRoutine(UpdateProfileInternal(false, nullptr));
}

engine::Routine CloudServerHandler::UpdateProfileInternal(bool full, bool* uploaded) {
  ProfileHandler* profile = ProfileHandler::Instance();
  if (!profile) co_return;
  if (!isAuthenticated_) {
    profile->SaveOfflineData();
    co_return;
  }
  profile->SaveProfile();
  co_await UpdateDatabase(full, uploaded);
}

engine::Routine CloudServerHandler::UpdateDatabase(bool full, bool* uploaded) {
  ProfileHandler* profile = ProfileHandler::Instance();
  if (!profile || !isAuthenticated_) co_return;
  if (!AccountHooks::Current().IsInternetReachable() || !hasDeviceChecked_ || hasDataConflict_ || !cloudStateKnown_) {
    // Held back: the cloud state is not known, another device may own the account, or the player
    // has not answered a conflict question. The changes stay pending.
    if (!hasDataConflict_) AppPrefs::SetInt(kPendingUploadKey, 1);
    profile->SaveLocally();
    engine::DeviceLog().Info("Upload held back until the account's data is known on this device");
    co_return;
  }
  co_await Upload(full, uploaded);
}

engine::Routine CloudServerHandler::Upload(bool full, bool* uploaded) {
  // One upload at a time, each taken when its turn comes: two merges in flight could land out of
  // order, the older over the newer, and a change set taken early would miss the first's result.
  auto turn = engine::WaitUntil([this] { return !uploadInFlight_; });
  co_await turn;
  const std::string uid = SignedInUid();
  ProfileHandler* profile = ProfileHandler::Instance();
  if (uid.empty() || !profile) co_return;
  UserData data = full ? profile->GetFullUserData() : profile->GetModifiedData(false);
  if (data.empty()) {
    AppPrefs::SetString(ProfileHandler::kUserIdKey, uid);
    AppPrefs::DeleteKey(kPendingUploadKey);
    profile->SaveProfile();
    if (uploaded) *uploaded = true;
    co_return;
  }
  CloudAnswer answer;
  uploadInFlight_ = true;
  {
    // Cleared also when the routine is stopped mid-wait, so no later upload waits for ever.
    struct TurnGuard {
      bool& inFlight;
      ~TurnGuard() { inFlight = false; }
    } guard{uploadInFlight_};
    AwaitedAnswer written;
    client_->MergeDocument(kUsersCollection, uid, data, written.Completion());
    auto arrived = written.Arrival();
    co_await arrived;
    answer = written.Answer();
  }
  profile = ProfileHandler::Instance();
  if (!profile || SignedInUid() != uid) co_return;
  if (!answer.ok()) {
    // Nothing counts as synced: the same changes go up with the next upload.
    LogRefusal("Uploading the account's data", answer);
    AppPrefs::SetInt(kPendingUploadKey, 1);
    profile->SaveLocally();
    co_return;
  }
  profile->MarkUploaded(data);
  AppPrefs::SetString(ProfileHandler::kUserIdKey, uid);
  AppPrefs::DeleteKey(kPendingUploadKey);
  profile->SaveProfile();
  engine::DeviceLog().Info("Database Updated");
  if (uploaded) *uploaded = true;
}

engine::Routine CloudServerHandler::ReloadAccount() {
  AwaitedAnswer details;
  client_->FetchAccount(details.Completion());
  auto arrived = details.Arrival();
  co_await arrived;
  const CloudAnswer& answer = details.Answer();
  if (!answer.ok() || !answer.body.is_object()) co_return;
  account_.email = answer.body.value("email", "");
  account_.displayName = answer.body.value("displayName", "");
  if (const auto providers = answer.body.find("providers"); providers != answer.body.end() && providers->is_array()) {
    providers_.clear();
    for (const auto& provider : *providers) {
      if (provider.is_string()) providers_.push_back(provider);
    }
  }
}

// ---- requests ----

void CloudServerHandler::LoginAsGuest(Callback done) { StartRoutine(RunLoginAsGuest(std::move(done))); }

engine::Routine CloudServerHandler::RunLoginAsGuest(Callback done) {
  AwaitedAnswer signedIn;
  SignInRequest request(signInsUnderWay_);
  client_->SignInAnonymously(signedIn.Completion());
  auto arrived = signedIn.Arrival();
  co_await arrived;
  request.Answered();
  const ResponseType result = SignInResult(signedIn.Answer());
  Finish(done, result);
  // A superseded sign-in leaves the data to the sign-in that replaced it.
  if (result != ResponseType::Canceled) co_await UpdateProfileInternal(true, nullptr);
}

void CloudServerHandler::LoginAsCustom(const std::string& email, const std::string& password, Callback done) {
  StartRoutine(RunLoginAsCustom(TrimEmail(email), password, std::move(done)));
}

engine::Routine CloudServerHandler::RunLoginAsCustom(std::string email, std::string password, Callback done) {
  AwaitedAnswer signedIn;
  SignInRequest request(signInsUnderWay_);
  client_->SignIn(email, password, signedIn.Completion());
  auto arrived = signedIn.Arrival();
  co_await arrived;
  request.Answered();
  if (!signedIn.Answer().ok()) LogRefusal("Signing in", signedIn.Answer());
  Finish(done, SignInResult(signedIn.Answer()));
}

void CloudServerHandler::ForgotPassword(const std::string& email, Callback done) {
  StartRoutine(RunForgotPassword(TrimEmail(email), std::move(done)));
}

engine::Routine CloudServerHandler::RunForgotPassword(std::string email, Callback done) {
  AwaitedAnswer sent;
  client_->SendPasswordReset(email, sent.Completion());
  auto arrived = sent.Arrival();
  co_await arrived;
  Finish(done, OkOrFailed(sent.Answer()));
}

void CloudServerHandler::RegisterCustom(const std::string& name, const std::string& email, const std::string& password,
                                        Callback done) {
  StartRoutine(RunRegisterCustom(name, TrimEmail(email), password, std::move(done)));
}

engine::Routine CloudServerHandler::RunRegisterCustom(std::string name, std::string email, std::string password,
                                                      Callback done) {
  AwaitedAnswer made;
  SignInRequest request(signInsUnderWay_);
  client_->SignUp(email, password, name, made.Completion());
  auto arrived = made.Arrival();
  co_await arrived;
  request.Answered();
  if (platform::cloud::IsSuperseded(made.Answer())) {
    // Another sign-in was asked for meanwhile: its account keeps the profile as it is.
    Finish(done, ResponseType::Canceled);
    co_return;
  }
  const bool ok = made.Answer().ok();
  if (!ok) LogRefusal("Registering", made.Answer());
  if (ProfileHandler* profile = ProfileHandler::Instance(); ok && profile) {
    profile->Profile().name = name;
    profile->Profile().email = email;
  }
  Finish(done, ok ? ResponseType::Success : ResponseType::Failed);
  // Signed in: the data goes up once the device has checked in. Not signed in: saved as offline
  // data, so a later sign-in asks before the cloud's data replaces it.
  co_await UpdateProfileInternal(true, nullptr);
}

engine::Routine CloudServerHandler::SocialLogin(std::string* socialId) {
  if (social_->IsLoggedIn()) {
    *socialId = social_->UserId();  // the id of the token in hand, so that a linked id is never lost
    co_return;
  }
  auto answer = std::make_shared<std::optional<SocialLoginAnswer>>();
  social_->LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                    [answer](const SocialLoginAnswer& given) { *answer = given; });
  auto answered = engine::WaitUntil([answer] { return answer->has_value(); });
  co_await answered;
  *socialId = (*answer)->userId;
}

ResponseType CloudServerHandler::CredentialResult(const CloudAnswer& answer) const {
  const auto createdAt = answer.body.value("createdAt", std::int64_t{0});
  const auto serverTime = answer.body.value("serverTime", std::int64_t{0});
  const bool isNew = serverTime > 0 ? serverTime - createdAt < static_cast<std::int64_t>(kNewUserSeconds * 1000)
                                    : answer.body.value("isNewUser", false);
  return isNew ? ResponseType::NewUser : ResponseType::Success;
}

void CloudServerHandler::TakeSocialProfile(const std::string& socialId) {
  ProfileHandler* profile = ProfileHandler::Instance();
  if (!profile) return;
  ProfileInfo& info = profile->Profile();
  if (!account_.displayName.empty() && info.name.starts_with("Guest")) info.name = account_.displayName;
  if (!account_.email.empty() && info.email.empty()) info.email = account_.email;
  info.fbId = socialId;
  profile->SaveProfile();
  AccountHooks::Current().ConnectToServer(true);
}

void CloudServerHandler::LoginAsFacebook(Callback done) { StartRoutine(RunLoginAsFacebook(std::move(done))); }

engine::Routine CloudServerHandler::RunLoginAsFacebook(Callback done) {
  std::string socialId;
  co_await SocialLogin(&socialId);
  if (!social_->IsLoggedIn()) {
    Finish(done, ResponseType::Canceled);
    co_return;
  }
  AwaitedAnswer signedIn;
  SignInRequest request(signInsUnderWay_);
  client_->SignInWithSocial(social_->AccessToken(), signedIn.Completion());
  auto arrived = signedIn.Arrival();
  co_await arrived;
  request.Answered();
  if (!signedIn.Answer().ok()) {
    LogRefusal("Signing in with the social network", signedIn.Answer());
    social_->LogOut();
    Finish(done, SignInResult(signedIn.Answer()));
    co_return;
  }
  const ResponseType result = CredentialResult(signedIn.Answer());
  if (!socialId.empty()) {
    co_await ReloadAccount();
    TakeSocialProfile(socialId);
  }
  Finish(done, result);
}

void CloudServerHandler::LinkFacebook(Callback done) { StartRoutine(RunLinkFacebook(std::move(done))); }

engine::Routine CloudServerHandler::RunLinkFacebook(Callback done) {
  if (!isAuthenticated_) {
    Finish(done, ResponseType::Failed);
    co_return;
  }
  std::string socialId;
  co_await SocialLogin(&socialId);
  if (!social_->IsLoggedIn()) {
    Finish(done, ResponseType::Canceled);
    co_return;
  }
  AwaitedAnswer linked;
  client_->LinkSocial(social_->AccessToken(), linked.Completion());
  auto arrived = linked.Arrival();
  co_await arrived;
  if (!linked.Answer().ok()) {
    LogRefusal("Linking the social network", linked.Answer());
    social_->LogOut();
    Finish(done, ResponseType::Failed);
    co_return;
  }
  co_await ReloadAccount();
  if (!socialId.empty()) TakeSocialProfile(socialId);
  Finish(done, ResponseType::Success);
}

void CloudServerHandler::LoginAsApple(Callback done) { StartRoutine(RunLoginAsApple(std::move(done))); }

engine::Routine CloudServerHandler::RunLoginAsApple(Callback done) {
  engine::GameObject& holder = engine::DeviceWorld().Create(PlatformSignIn::kObjectName);
  auto& signIn = holder.AddComponent<PlatformSignIn>(client_, prompt_);
  auto answer = std::make_shared<std::optional<PlatformSignInAnswer>>();
  signIn.Login([answer](const PlatformSignInAnswer& given) { *answer = given; });
  auto answered = engine::WaitUntil([answer] { return answer->has_value(); });
  co_await answered;
  engine::DeviceWorld().Destroy(&holder);
  const PlatformSignInAnswer& given = **answer;
  if (given.identityToken.empty() || given.rawNonce.empty()) {
    Finish(done, ResponseType::Canceled);
    co_return;
  }
  AwaitedAnswer signedIn;
  SignInRequest request(signInsUnderWay_);
  client_->SignInWithPlatform(given.identityToken, given.rawNonce, signedIn.Completion());
  auto arrived = signedIn.Arrival();
  co_await arrived;
  request.Answered();
  if (!signedIn.Answer().ok()) {
    LogRefusal("Signing in with the platform", signedIn.Answer());
    Finish(done, SignInResult(signedIn.Answer()));
    co_return;
  }
  Finish(done, CredentialResult(signedIn.Answer()));
}

void CloudServerHandler::SignOut(Callback done, bool updateProfileBeforeSignout) {
  StartRoutine(RunSignOut(std::move(done), updateProfileBeforeSignout));
}

engine::Routine CloudServerHandler::RunSignOut(Callback done, bool updateProfileBeforeSignout) {
  if (ProfileHandler* profile = ProfileHandler::Instance()) profile->MarkFullDataToUpload();
  if (updateProfileBeforeSignout) {
    // Right after a sign-in this device's check-in or the first read may still be on their way; the
    // upload waits for them (bounded) rather than failing a sign-out the player could not time better.
    const double deadline = RealNow() + kSignOutSettleSeconds;
    auto settled = engine::WaitUntil([this, deadline] {
      const bool syncKnown = hasDeviceChecked_ && cloudStateKnown_ && !fetchInFlight_;
      return syncKnown || hasDataConflict_ || !isAuthenticated_ || !AccountHooks::Current().IsInternetReachable() ||
             RealNow() > deadline;
    });
    co_await settled;
    bool uploaded = false;
    co_await UpdateProfileInternal(true, &uploaded);
    if (!uploaded) {
      // Signing out now would let the caller wipe changes the cloud does not have.
      Finish(done, ResponseType::Failed);
      co_return;
    }
  }
  SignOutHere();
  Finish(done, ResponseType::Success);
}

void CloudServerHandler::SignOutHere() {
  hasDeviceChecked_ = false;
  social_->LogOut();  // else the next player's social login would silently reuse this one's
  if (!client_->Session()) return;
  client_->SignOut({});  // revokes the sign-in on the server; this device forgets it at once
  client_->ForgetSession();
}

void CloudServerHandler::DeleteAccount(Callback done) { StartRoutine(RunDeleteAccount(std::move(done))); }

engine::Routine CloudServerHandler::RunDeleteAccount(Callback done) {
  StopDeviceListener();
  hasDeviceChecked_ = false;
  AwaitedAnswer deleted;
  client_->DeleteAccount(deleted.Completion());  // the account and both its documents at once
  auto arrived = deleted.Arrival();
  co_await arrived;
  if (!deleted.Answer().ok()) {
    LogRefusal("Deleting the account", deleted.Answer());
    if (isAuthenticated_) StartDeviceListener();
    Finish(done, ResponseType::Failed);
    co_return;
  }
  social_->LogOut();
  client_->ForgetSession();
  Finish(done, ResponseType::Success);
}

bool CloudServerHandler::HasUserRegistered() const {
  // An anonymous account (made for online play) is still a guest's: it can register or sign in.
  if (isAuthenticated_) return std::ranges::find(providers_, "anonymous") == providers_.end();
  return !AppPrefs::GetString(ProfileHandler::kUserIdKey, "").empty();
}

bool CloudServerHandler::HasFacebookLinked() const {
  return isAuthenticated_ && std::ranges::find(providers_, "social") != providers_.end();
}

void CloudServerHandler::ChangeName(const std::string& name) {
  if (ProfileHandler* profile = ProfileHandler::Instance()) {
    profile->Profile().name = name;
    profile->SaveProfile();
  }
}

engine::Routine CloudServerHandler::CheckLogin() {
  co_await engine::NextFrame();
  isAuthenticated_ = client_->Session().has_value();
}

// ---- pause and quit ----

void CloudServerHandler::OnApplicationPause(bool paused) {
  ProfileHandler* profile = ProfileHandler::Instance();
  if (!paused || !profile || !LocalDataLoaded()) return;
  if (!hasDataConflict_ && hasDeviceChecked_) {
    UpdateProfile();
    return;
  }
  // Saved here whatever the state, so a kill in the background loses nothing.
  if (isAuthenticated_ && !hasDataConflict_) AppPrefs::SetInt(kPendingUploadKey, 1);
  profile->SaveProfile();
}

void CloudServerHandler::OnApplicationQuit() {
  quitWorkDone_ = false;
  StartRoutine(RunQuit());
}

engine::Routine CloudServerHandler::RunQuit() {
  // A read of the account's data still in flight decides whether the changes may go up; the quit
  // waits for it (the caller bounds the wait) rather than holding the changes back to the next run.
  auto readDone = engine::WaitUntil([this] { return !fetchInFlight_; });
  co_await readDone;
  ProfileHandler* profile = ProfileHandler::Instance();
  if (profile && LocalDataLoaded()) {
    if (hasDataConflict_) {
      profile->SaveProfile();
      SignOutHere();  // the question was not answered: nothing goes up
    } else if (hasDeviceChecked_) {
      co_await UpdateProfileInternal(false, nullptr);
    } else {
      if (isAuthenticated_) AppPrefs::SetInt(kPendingUploadKey, 1);
      profile->SaveProfile();
    }
  }
  quitWorkDone_ = true;
}

}  // namespace quorrel
