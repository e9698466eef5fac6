/*
 * Turns each cloud request into a Call with method, target and JSON body, and hands its answer to
 * the caller's completion. Everything passes through Send: Start may answer on another thread, the
 * Inbox holds the answer, and Poll runs it, so no completion runs unless Poll is called. The
 * session, the sign-in counter and the refresh waiters have no lock, so requests and Poll belong
 * on one thread. Sign-ins and refreshes replace the session through ChangeSession, and the counter
 * discards answers that a later sign-in or sign-out has overtaken.
 */
#include "platform/cloud/CloudClient.h"

#include "server/cloud/api/RequestChecks.h"

namespace platform::cloud {

namespace {

// Collection and id are encoded separately before they are joined, so the slash between them stays
// a separator.
std::string DocPath(const std::string& collection, const std::string& id) {
  return "/v1/docs/" + ::cloud::PercentEncode(collection) + "/" + ::cloud::PercentEncode(id);
}

// Gives no session for a failed answer, a body that is not an object, or one without uid or
// idToken. Other absent fields take their defaults; without a refreshToken the session works until
// its access token expires, since Send then has nothing to renew it with.
std::optional<CloudSession> SessionFrom(const CloudAnswer& answer) {
  if (!answer.ok() || !answer.body.is_object()) return std::nullopt;
  const auto& body = answer.body;
  CloudSession session;
  session.uid = body.value("uid", "");
  session.idToken = body.value("idToken", "");
  session.refreshToken = body.value("refreshToken", "");
  session.createdAtMs = body.value("createdAt", std::int64_t{0});
  session.serverTimeMs = body.value("serverTime", std::int64_t{0});
  session.isNewUser = body.value("isNewUser", false);
  if (const auto providers = body.find("providers"); providers != body.end() && providers->is_array()) {
    for (const auto& provider : *providers) {
      // Entries that are not strings are passed over, because converting them would throw.
      if (provider.is_string()) session.providers.push_back(provider);
    }
  }
  if (session.uid.empty() || session.idToken.empty()) return std::nullopt;
  return session;
}

// What the caller of a request that no longer decides the session is told instead of its answer.
CloudAnswer Superseded(const CloudAnswer& answer) {
  // Only the error and the date are filled in; the caller does not see the status or body of the
  // answer that lost its effect.
  CloudAnswer superseded;
  superseded.error = kSupersededError;
  superseded.date = answer.date;
  return superseded;
}

}  // namespace

// Answers handed over from the kinds' threads, run by Poll.
struct CloudClient::Inbox {
  // Guards both ready and stopped. Post runs on the threads that bring answers, Poll and
  // StopDelivery on the owner's side.
  std::mutex mutex;
  std::vector<std::function<void()>> ready;
  // Stays true once set. Deliveries use the client through a raw pointer, so after this none may
  // be queued.
  bool stopped = false;

  void Post(std::function<void()> delivery) {
    std::lock_guard lock(mutex);
    if (!stopped) ready.push_back(std::move(delivery));
  }
};

// Shared because each request in flight keeps its own reference: an answer that arrives after the
// client is gone still finds a valid Inbox, which discards it.
CloudClient::CloudClient() : inbox_(std::make_shared<Inbox>()) {}

CloudClient::~CloudClient() { StopDelivery(); }

// Waiting answers are thrown away and later ones refused, so their completions are not called.
// Deliveries that Poll has already taken out are not affected.
void CloudClient::StopDelivery() {
  std::lock_guard lock(inbox_->mutex);
  inbox_->stopped = true;
  inbox_->ready.clear();
}

void CloudClient::Poll() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(inbox_->mutex);
    // The list is swapped out under the lock and run without it. A delivery may send a new
    // request, and an answer posted during that call would block on a mutex still held here. What
    // arrives meanwhile waits for the next Poll.
    ready.swap(inbox_->ready);
  }
  for (auto& delivery : ready) delivery();
}

// Unlike ChangeSession this does not tell the listener, and the counter stays as it is, so a
// sign-in already under way can still replace the restored session.
void CloudClient::RestoreSession(CloudSession session) { session_ = std::move(session); }

void CloudClient::ForgetSession() {
  // Without this step, a sign-in or refresh still under way would bring a session back after it
  // was forgotten.
  ++sessionRequests_;
  ChangeSession(std::nullopt);
}

void CloudClient::ChangeSession(std::optional<CloudSession> session) {
  // The session is stored before the listener hears of it, so a listener that sends a request
  // already uses the new state.
  session_ = std::move(session);
  if (sessionListener_) sessionListener_(session_);
}

// Starts the call and brings its answer back through the Inbox. A 401 on an authorised call leads
// to a refresh and one resend when retryAfterRefresh is set and there is a refresh token; other
// answers go straight to done. Resends pass false, so a second 401 reaches the caller instead of
// going round again.
void CloudClient::Send(Call call, CloudCompletion done, bool retryAfterRefresh) {
  // Overwrites the bearer of authorised calls, so a resend picks up the token of the current
  // session. Without a session the bearer is empty.
  if (call.authorised) call.bearer = session_ ? session_->idToken : "";
  // The callback given to Start may outlive the client. It touches only this copy; the client
  // itself is used later, inside the delivery that Poll runs.
  auto inbox = inbox_;
  // Copied after the bearer is set and before the call is moved away: the copy is needed for a
  // resend and tells which token the call went out with.
  const Call sent = call;
  Start(std::move(call), [this, inbox, sent, done = std::move(done), retryAfterRefresh](CloudAnswer answer) {
    inbox->Post([this, sent, done, retryAfterRefresh, answer = std::move(answer)] {
      // An expired access token is renewed once with the refresh token, then the call goes again.
      const bool expired = answer.status == 401 && sent.authorised && retryAfterRefresh && session_ &&
                           !session_->refreshToken.empty();
      if (!expired) {
        if (done) done(answer);
        return;
      }
      // Say A and B both went out with token t1 and A's 401 has already led to t2. When B's 401 is
      // handled, t1 differs from t2, so B goes again with t2 and no second refresh is spent.
      if (sent.bearer != session_->idToken) {
        Send(sent, done, false);  // renewed since this call went
        return;
      }
      // A refresh token works once: calls that expire together wait for one refresh.
      refreshWaiters_.push_back([this, sent, done, answer](bool renewed) {
        if (renewed) {
          Send(sent, done, false);
        } else if (done) {
          done(answer);
        }
      });
      // The first waiter starts the refresh; a longer list means one is already running and will
      // answer this call too.
      if (refreshWaiters_.size() > 1) return;
      Refresh([this](const CloudAnswer& refreshed) {
        // The list is emptied before the waiters run. A later expiry then finds it empty, becomes
        // the first waiter and starts a new refresh; left filled, it would wait for one that has
        // already ended.
        auto waiters = std::move(refreshWaiters_);
        refreshWaiters_.clear();
        // By now Refresh has stored the new session, so the resends carry its token. If the
        // refresh failed, each caller gets its own original 401.
        for (auto& waiter : waiters) waiter(refreshed.ok());
      });
    });
  });
}

// The counter rises when the request is made, so the latest request decides. With sign-ins 1 and 2
// under way, the answer to 1 finds the counter at 2 and is reported as superseded, whichever
// arrives first and even if 2 fails.
void CloudClient::SendSignIn(Call call, CloudCompletion done) {
  Send(std::move(call), [this, asked = ++sessionRequests_, done = std::move(done)](const CloudAnswer& answer) {
    if (asked != sessionRequests_) {
      if (done) done(Superseded(answer));
      return;
    }
    // A failed sign-in leaves the present session in place. The change comes before done, so done
    // can send authorised calls at once.
    if (auto session = SessionFrom(answer)) ChangeSession(std::move(session));
    if (done) done(answer);
  });
}

// This and the four sign-ins that follow share SendSignIn, so a later one of any kind overtakes an
// earlier one.
void CloudClient::SignInAnonymously(CloudCompletion done) {
  SendSignIn({.method = "POST", .target = "/v1/auth/anonymous", .body = nlohmann::json::object()}, std::move(done));
}

void CloudClient::SignUp(const std::string& email, const std::string& password, const std::string& displayName,
                         CloudCompletion done) {
  SendSignIn({.method = "POST",
              .target = "/v1/auth/signup",
              .body = {{"email", email}, {"password", password}, {"displayName", displayName}}},
             std::move(done));
}

void CloudClient::SignIn(const std::string& email, const std::string& password, CloudCompletion done) {
  SendSignIn({.method = "POST", .target = "/v1/auth/signin", .body = {{"email", email}, {"password", password}}},
             std::move(done));
}

void CloudClient::SignInWithSocial(const std::string& accessToken, CloudCompletion done) {
  SendSignIn({.method = "POST", .target = "/v1/auth/social", .body = {{"accessToken", accessToken}}}, std::move(done));
}

void CloudClient::SignInWithPlatform(const std::string& idToken, const std::string& rawNonce, CloudCompletion done) {
  SendSignIn({.method = "POST", .target = "/v1/auth/platform", .body = {{"idToken", idToken}, {"rawNonce", rawNonce}}},
             std::move(done));
}

// Reads the counter without raising it: a refresh does not overtake a sign-in, but a sign-in,
// sign-out or ForgetSession overtakes a refresh. Its own call is not authorised and has the retry
// off, so a 401 here cannot start another refresh.
void CloudClient::Refresh(CloudCompletion done) {
  const std::string token = session_ ? session_->refreshToken : "";
  Send({.method = "POST", .target = "/v1/auth/refresh", .body = {{"refreshToken", token}}},
       [this, signIn = sessionRequests_, done = std::move(done)](const CloudAnswer& answer) {
         if (signIn != sessionRequests_) {
           // The sign-in it renewed was replaced meanwhile: its calls fail as they stand.
           if (done) done(Superseded(answer));
           return;
         }
         if (auto session = SessionFrom(answer)) {
           // Stored before done is called, because the waiting calls take their new token from
           // session_. Failures other than 401, such as a server error, keep the old session so
           // that a later call can try again.
           ChangeSession(std::move(session));
         } else if (answer.status == 401) {
           ChangeSession(std::nullopt);  // the sign-in is over: signed out or deleted elsewhere
         }
         if (done) done(answer);
       },
       false);
}

void CloudClient::FetchAccount(CloudCompletion done) {
  Send({.method = "GET", .target = "/v1/auth/me", .authorised = true}, std::move(done));
}

// The three link calls hand the answer to done without reading a session from it, so the providers
// kept in session_ do not change.
void CloudClient::LinkPassword(const std::string& email, const std::string& password, CloudCompletion done) {
  Send({.method = "POST",
        .target = "/v1/auth/link",
        .body = {{"provider", "password"}, {"email", email}, {"password", password}},
        .authorised = true},
       std::move(done));
}

void CloudClient::LinkSocial(const std::string& accessToken, CloudCompletion done) {
  Send({.method = "POST",
        .target = "/v1/auth/link",
        .body = {{"provider", "social"}, {"accessToken", accessToken}},
        .authorised = true},
       std::move(done));
}

void CloudClient::LinkPlatform(const std::string& idToken, const std::string& rawNonce, CloudCompletion done) {
  Send({.method = "POST",
        .target = "/v1/auth/link",
        .body = {{"provider", "platform"}, {"idToken", idToken}, {"rawNonce", rawNonce}},
        .authorised = true},
       std::move(done));
}

// Sent without a bearer, so it works when nobody is signed in.
void CloudClient::SendPasswordReset(const std::string& email, CloudCompletion done) {
  Send({.method = "POST", .target = "/v1/auth/reset", .body = {{"email", email}}}, std::move(done));
}

// Raising the counter on asking also overtakes sign-ins and refreshes already under way. If the
// server does not confirm, or a newer request has been made, the local session stays.
void CloudClient::SignOut(CloudCompletion done) {
  Send({.method = "POST", .target = "/v1/auth/signout", .body = nlohmann::json::object(), .authorised = true},
       [this, asked = ++sessionRequests_, done = std::move(done)](const CloudAnswer& answer) {
         // The check of session_ keeps the listener from hearing again of a session that has
         // already ended.
         if (answer.ok() && asked == sessionRequests_ && session_) ChangeSession(std::nullopt);
         if (done) done(answer);
       });
}

// Follows the same counter rule as SignOut, but tells the listener of the end even if the session
// was gone already.
void CloudClient::DeleteAccount(CloudCompletion done) {
  Send({.method = "DELETE", .target = "/v1/auth/account", .authorised = true},
       [this, asked = ++sessionRequests_, done = std::move(done)](const CloudAnswer& answer) {
         if (answer.ok() && asked == sessionRequests_) ChangeSession(std::nullopt);
         if (done) done(answer);
       });
}

void CloudClient::ReadDocument(const std::string& collection, const std::string& id, CloudCompletion done) {
  Send({.method = "GET", .target = DocPath(collection, id), .authorised = true}, std::move(done));
}

void CloudClient::MergeDocument(const std::string& collection, const std::string& id, const nlohmann::json& fields,
                                CloudCompletion done) {
  Send({.method = "PATCH", .target = DocPath(collection, id), .body = {{"merge", fields}}, .authorised = true},
       std::move(done));
}

void CloudClient::DeleteDocument(const std::string& collection, const std::string& id, CloudCompletion done) {
  Send({.method = "DELETE", .target = DocPath(collection, id), .authorised = true}, std::move(done));
}

// Sends the writes as one request in the order given. A write to "users" and "u1" with the merge
// {"a":1} and ifVersion 3 becomes {"doc":"users/u1","merge":{"a":1},"ifVersion":3}. The name
// stands in the JSON body and not in a URL, so it is not percent-encoded.
void CloudClient::Commit(const std::vector<DocumentWrite>& writes, CloudCompletion done) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& write : writes) {
    nlohmann::json entry = {{"doc", write.collection + "/" + write.id}};
    // The test is whether a merge is set, not what it holds: an empty object is still a merge, and
    // only an absent one deletes.
    if (write.merge) {
      entry["merge"] = *write.merge;
    } else {
      entry["delete"] = true;
    }
    if (write.ifVersion) entry["ifVersion"] = *write.ifVersion;
    // An ifExists of false is a condition too and is sent; just an unset one is left out.
    if (write.ifExists) entry["ifExists"] = *write.ifExists;
    list.push_back(std::move(entry));
  }
  Send({.method = "POST", .target = "/v1/commit", .body = {{"writes", list}}, .authorised = true}, std::move(done));
}

// Brings one answer per call, so a caller that wants to go on listening has to call again. The
// wait goes to the server in the query and to Start in the Call: 30000 with version 7 ends the
// target in "&wait=30000&since=7". A version of 0 is sent as well, since only an unset one is
// skipped.
void CloudClient::Listen(const std::string& collection, const std::string& id, std::optional<std::int64_t> sinceVersion,
                         CloudCompletion done, std::int64_t waitMs) {
  std::string target = "/v1/listen?doc=" + ::cloud::PercentEncode(collection + "/" + id) +
                       "&wait=" + std::to_string(waitMs);
  if (sinceVersion) target += "&since=" + std::to_string(*sinceVersion);
  Send({.method = "GET", .target = target, .authorised = true, .waitMs = waitMs}, std::move(done));
}

void CloudClient::FetchTime(CloudCompletion done) { Send({.method = "GET", .target = "/v1/time"}, std::move(done)); }

void CloudClient::FetchConfig(CloudCompletion done) { Send({.method = "GET", .target = "/v1/config"}, std::move(done)); }

void CloudClient::CreateShortLink(const std::string& longLink, CloudCompletion done) {
  Send({.method = "POST", .target = "/v1/links", .body = {{"longLink", longLink}}}, std::move(done));
}

void CloudClient::FetchSocialPicture(const std::string& socialUserId, CloudCompletion done) {
  Send({.method = "GET", .target = "/social/" + ::cloud::PercentEncode(socialUserId) + "/picture?type=large"}, std::move(done));
}

void CloudClient::FetchSocialFriends(const std::string& socialUserId, const std::string& accessToken,
                                     CloudCompletion done) {
  // The network's token, not the game's session: a call that is not "authorised" keeps its bearer.
  Send({.method = "GET", .target = "/social/" + ::cloud::PercentEncode(socialUserId) + "/friends", .bearer = accessToken},
       std::move(done));
}

void CloudClient::ResolveLink(const std::string& code, CloudCompletion done) {
  Send({.method = "GET", .target = "/v1/links/" + ::cloud::PercentEncode(code)}, std::move(done));
}

// If the access token has expired, Send repeats the stored call, so the second request carries the
// same winId as the first.
void CloudClient::AddLeaderboardWin(const std::string& collection, const std::string& winId,
                                    const nlohmann::json& shortProfile, CloudCompletion done) {
  Send({.method = "POST", .target = "/v1/leaderboards/" + collection + "/wins",
        .body = {{"winId", winId}, {"profile", shortProfile}}, .authorised = true},
       std::move(done));
}

void CloudClient::ClaimLeaderboardPrize(const std::string& collection, const std::string& period, CloudCompletion done) {
  Send({.method = "POST", .target = "/v1/leaderboards/" + collection + "/prizes", .body = {{"period", period}},
        .authorised = true},
       std::move(done));
}

void CloudClient::RegisterPush(const std::string& token, CloudCompletion done) {
  Send({.method = "POST", .target = "/v1/push/register", .body = {{"token", token}}, .authorised = true},
       std::move(done));
}

// Whether the call is authorised is settled when it is made. For a guest it is not, so a 401 goes
// to done without a refresh.
void CloudClient::SendEvents(const nlohmann::json& events, std::int64_t dropped, CloudCompletion done) {
  // Events carry the caller's session when there is one; guests send theirs too.
  Send({.method = "POST", .target = "/v1/events", .body = {{"events", events}, {"dropped", dropped}},
        .authorised = session_.has_value()},
       std::move(done));
}

void CloudClient::RequestChatToken(const std::string& userId, CloudCompletion done) {
  Send({.method = "POST", .target = "/v1/chat/token", .body = {{"userId", userId}}, .authorised = true},
       std::move(done));
}

// Leaves session_ alone: the answer goes to done, and a session comes only from the sign-in calls
// above.
void CloudClient::StandInSocialLogin(const std::string& login, const std::string& password, CloudCompletion done) {
  Send({.method = "POST", .target = "/standin/social/login", .body = {{"login", login}, {"password", password}}},
       std::move(done));
}

// Takes the nonce as a hash, while SignInWithPlatform sends it raw, so a caller that uses both has
// to keep the raw value until then.
void CloudClient::StandInPlatformLogin(const std::string& login, const std::string& password,
                                       const std::string& nonceHash, CloudCompletion done) {
  Send({.method = "POST",
        .target = "/standin/platform/login",
        .body = {{"login", login}, {"password", password}, {"nonceHash", nonceHash}}},
       std::move(done));
}

}  // namespace platform::cloud
