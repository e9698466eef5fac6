#pragma once
// The game's client of the cloud backend. Two kinds behind this one interface: HttpCloudClient
// speaks to a quorrel-cloud server, EmbeddedCloudClient runs the same handlers in process on a
// SQLite file (the default when no server is configured, so a fresh install works offline).
//
// Every request takes a completion that runs exactly once, inside Poll, on the thread that calls
// Poll (the game's main thread, once per frame): with the server's answer, or with Failed when no
// answer came (connection lost, server gone, timeout). Completions still pending when the client
// is destroyed never run. Errors are values: an answer's status and its "error" code.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::cloud {

struct CloudAnswer {
  bool failed = false;   // no answer at all; status is 0 then
  int status = 0;        // the HTTP status
  nlohmann::json body;   // the answer's JSON, null when it has none
  std::string error;     // the answer's {"error": CODE}, "network" when failed, else empty
  std::string date;      // the Date header, "Thu, 24 Dec 2026 14:36:08 GMT": the server clock
  std::string png;       // a picture answer's bytes (the body was "image/png")

  bool ok() const { return !failed && status >= 200 && status < 300; }
};
// The error of a sign-in's answer that came after a newer sign-in, sign-out or deletion was asked
// for: the session stays the newer request's, as the player asked last.
inline constexpr const char* kSupersededError = "superseded";
inline bool IsSuperseded(const CloudAnswer& answer) { return answer.error == kSupersededError; }
using CloudCompletion = std::function<void(const CloudAnswer& answer)>;

// The signed-in account as the sign-in answer gave it.
struct CloudSession {
  std::string uid;
  std::string idToken;
  std::string refreshToken;
  std::int64_t createdAtMs = 0;   // when the account was made, by the server's clock
  std::int64_t serverTimeMs = 0;  // the server's clock at the sign-in
  bool isNewUser = false;
  std::vector<std::string> providers;  // "anonymous", "password", "social", "platform"
};

struct DocumentWrite {
  std::string collection;
  std::string id;
  std::optional<nlohmann::json> merge;  // the top-level keys to set; nullopt: delete the document
  std::optional<std::int64_t> ifVersion;
  std::optional<bool> ifExists;
};

class CloudClient {
 public:
  using SessionListener = std::function<void(const std::optional<CloudSession>& session)>;
  // One request as a kind carries it.
  struct Call {
    std::string method;
    std::string target;  // path and query
    nlohmann::json body; // null: none
    bool authorised = false;
    std::string bearer;  // filled from the session when authorised
    std::int64_t waitMs = 0;  // a listen's longest wait
  };

  CloudClient();
  CloudClient(const CloudClient&) = delete;
  CloudClient& operator=(const CloudClient&) = delete;
  virtual ~CloudClient();

  // Runs the completions whose answers arrived. Call once per frame.
  void Poll();

  // The session the authorised requests carry. Sign-ins set it, sign-out and deletion clear it, a
  // refresh replaces it; the listener hears every change (inside Poll) so the owner can keep it.
  const std::optional<CloudSession>& Session() const { return session_; }
  void RestoreSession(CloudSession session);
  void SetSessionListener(SessionListener listener) { sessionListener_ = std::move(listener); }
  // Ends the session on this device at once, without a request (the listener hears it); a sign-in
  // still under way no longer changes it.
  void ForgetSession();

  // Sign-in: each answers the session's JSON and, on success, makes it the client's session, unless
  // a newer sign-in, sign-out or deletion was asked for meanwhile (kSupersededError then).
  void SignInAnonymously(CloudCompletion done);
  void SignUp(const std::string& email, const std::string& password, const std::string& displayName, CloudCompletion done);
  void SignIn(const std::string& email, const std::string& password, CloudCompletion done);
  void SignInWithSocial(const std::string& accessToken, CloudCompletion done);
  void SignInWithPlatform(const std::string& idToken, const std::string& rawNonce, CloudCompletion done);
  void Refresh(CloudCompletion done);
  // Account: {"uid", "email", "displayName", "createdAt", "providers", "admin"}.
  void FetchAccount(CloudCompletion done);
  void LinkPassword(const std::string& email, const std::string& password, CloudCompletion done);
  void LinkSocial(const std::string& accessToken, CloudCompletion done);
  void LinkPlatform(const std::string& idToken, const std::string& rawNonce, CloudCompletion done);
  void SendPasswordReset(const std::string& email, CloudCompletion done);
  // Revokes the session on the server; a success ends it here too unless another sign-in was asked
  // for since.
  void SignOut(CloudCompletion done);
  // The account and its "users" and "devices" documents, all at once.
  void DeleteAccount(CloudCompletion done);

  // Documents: {"doc", "exists", "fields", "version"}; writes answer {"version"}.
  void ReadDocument(const std::string& collection, const std::string& id, CloudCompletion done);
  void MergeDocument(const std::string& collection, const std::string& id, const nlohmann::json& fields,
                     CloudCompletion done);
  void DeleteDocument(const std::string& collection, const std::string& id, CloudCompletion done);
  // All or nothing; {"versions": [...]} or 409 "precondition_failed".
  void Commit(const std::vector<DocumentWrite>& writes, CloudCompletion done);
  // One wait for a change: without a version it answers the state at once (missing included);
  // with one, once the document's version differs, or status 204 after waitMs without a change.
  void Listen(const std::string& collection, const std::string& id, std::optional<std::int64_t> sinceVersion,
              CloudCompletion done, std::int64_t waitMs = 25000);

  // Leaderboards. A win: {"period", "players", "wins", "counted"}, once per win id and board; the
  // server picks the period by its own clock. A prize: {"period", "rank", "claimed"}, claimed true
  // only for the first ask of a finished period in which the caller ranks.
  void AddLeaderboardWin(const std::string& collection, const std::string& winId, const nlohmann::json& shortProfile,
                         CloudCompletion done);
  void ClaimLeaderboardPrize(const std::string& collection, const std::string& period, CloudCompletion done);

  // No body: the answer's date is the server clock.
  void FetchTime(CloudCompletion done);
  // {"values": {...}}
  void FetchConfig(CloudCompletion done);
  // {"shortLink", "code"} / {"longLink"}
  void CreateShortLink(const std::string& longLink, CloudCompletion done);
  void ResolveLink(const std::string& code, CloudCompletion done);
  void RegisterPush(const std::string& token, CloudCompletion done);
  // The social network stand-in's picture of a user: the answer's png.
  void FetchSocialPicture(const std::string& socialUserId, CloudCompletion done);
  // The social network stand-in's friends of the access token's own user: {"data": [{"id"}, ...]}.
  void FetchSocialFriends(const std::string& socialUserId, const std::string& accessToken, CloudCompletion done);
  // events: [{"name", "at"}]; dropped: how many the sender had to drop since its last batch.
  void SendEvents(const nlohmann::json& events, std::int64_t dropped, CloudCompletion done);
  // A chat login for userId (the account's uid or its linked social id; the server decides):
  // {"token": "qt1.<userId>.<expiry>.<hmac>", "userId", "expiresAt"}
  void RequestChatToken(const std::string& userId, CloudCompletion done);

  // The sign-in stand-ins' own logins: {"accessToken", "userId", "permissions"} / {"idToken"}.
  void StandInSocialLogin(const std::string& login, const std::string& password, CloudCompletion done);
  void StandInPlatformLogin(const std::string& login, const std::string& password, const std::string& nonceHash,
                            CloudCompletion done);

 protected:
  // Starts the call; finished is called once, on any thread.
  virtual void Start(Call call, std::function<void(CloudAnswer)> finished) = 0;
  // Kinds call this first in their destructors: answers arriving later are dropped.
  void StopDelivery();
  // Carries a call on another client's transport, for a kind that wraps one (tests hold answers
  // back this way); sessions and completions stay this client's.
  static void StartThrough(CloudClient& transport, Call call, std::function<void(CloudAnswer)> finished) {
    transport.Start(std::move(call), std::move(finished));
  }

 private:
  struct Inbox;
  void Send(Call call, CloudCompletion done, bool retryAfterRefresh = true);
  void SendSignIn(Call call, CloudCompletion done);
  void ChangeSession(std::optional<CloudSession> session);

  std::shared_ptr<Inbox> inbox_;
  std::optional<CloudSession> session_;
  SessionListener sessionListener_;
  std::vector<std::function<void(bool renewed)>> refreshWaiters_;  // calls waiting for the refresh under way
  // Counts the requests that decide the session (sign-ins, sign-outs, deletions) as they are asked
  // for: only the newest one's answer may change it.
  std::uint64_t sessionRequests_ = 0;
};

}  // namespace platform::cloud
