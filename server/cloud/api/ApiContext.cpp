/*
 * Gives the request handlers their common steps: turning a bearer token into a caller, issuing
 * sessions, and counting attempts. Tokens are stored only as SHA-256 hashes, so IssueSession and
 * Authenticate must hash them the same way. A step returns either its value or a Refusal, which
 * the handler passes on as the answer. Storage changes are forwarded to the change hub.
 */
#include "server/cloud/api/ApiContext.h"

#include "server/cloud/api/Crypto.h"

#include <tuple>

namespace cloud {

namespace {

constexpr std::string_view kBearer = "Bearer ";

}  // namespace

// Derived from which credentials the account holds, so several can apply. With none the result is
// an empty array, not null.
nlohmann::json ProvidersOf(const Account& account) {
  nlohmann::json providers = nlohmann::json::array();
  if (account.anonymous) providers.push_back("anonymous");
  if (!account.passwordHash.empty()) providers.push_back("password");
  if (!account.socialId.empty()) providers.push_back("social");
  if (!account.platformSub.empty()) providers.push_back("platform");
  return providers;
}

ApiContext::ApiContext(ServerSettings settings, std::shared_ptr<Storage> storage, DiagnosticLog log)
    : settings_(std::move(settings)), storage_(std::move(storage)), log_(std::move(log)) {
  storage_->SetChangeCallback([this](const std::string& key) { changes_.Notify(key); });
  // Hashes a random token that is not kept, at the configured cost, so a comparison against it
  // takes work like that for a real password.
  dummyHash_ = HashPassword(RandomToken(), settings_.passwordCost).value_or("");
}

// The storage is shared and can outlive this object, and its callback captures this; left in
// place, it would call into a destroyed context.
ApiContext::~ApiContext() { storage_->SetChangeCallback({}); }

void ApiContext::LogDiagnostic(std::string_view line) const {
  if (log_) log_(line);
}

Refusal ApiContext::Internal(std::string_view what, const engine::Error& error) {
  LogDiagnostic(std::string(what) + ": " + error.message);
  return Refusal{500, "internal"};
}

Checked<Caller> ApiContext::Authenticate(const ApiRequest& request) {
  if (!request.authorization.starts_with(kBearer)) return Refusal{401, "unauthorized"};
  const std::string token = request.authorization.substr(kBearer.size());
  // "Bearer " with nothing after it passes the prefix check and is refused here. The length cap
  // comes before any hashing or lookup.
  if (token.empty() || token.size() > 128) return Refusal{401, "unauthorized"};
  auto session = storage_->FindSession(Sha256Hex(token));
  if (!session) return Internal("session lookup", session.error());
  // Unknown, expired and refresh tokens all get the same answer. The expiry moment itself counts
  // as expired: 5000 is refused when the time is 5000.
  if (!session.value() || session.value()->kind != "access" || session.value()->expiresAtMs <= NowMs()) {
    return Refusal{401, "unauthorized"};
  }
  auto account = storage_->FindAccount(AccountLookup::Uid, session.value()->uid);
  if (!account) return Internal("account lookup", account.error());
  // A session can still be found when its account is not; that is a 401, not a server error.
  if (!account.value()) return Refusal{401, "unauthorized"};
  Caller caller{.account = *account.value(), .sessionId = session.value()->sessionId};
  // Only the server's own record of a password account's e-mail makes an administrator.
  caller.admin = !settings_.adminEmail.empty() && !caller.account.passwordHash.empty() &&
                 caller.account.email == settings_.adminEmail;
  return caller;
}

Checked<std::optional<Caller>> ApiContext::AuthenticateIfGiven(const ApiRequest& request) {
  // Only an absent header makes a guest. A header with a bad or expired token is refused, so a
  // caller is not silently treated as signed out.
  if (request.authorization.empty()) return std::optional<Caller>{};
  auto caller = Authenticate(request);
  if (auto* refusal = std::get_if<Refusal>(&caller)) return *refusal;
  return std::optional<Caller>{std::get<Caller>(std::move(caller))};
}

// Both tokens carry the same session id and differ in kind and lifetime. They are returned in
// plain form here only, after both hashes are stored.
Checked<nlohmann::json> ApiContext::IssueSession(const Account& account, bool isNewUser) {
  const std::string sessionId = RandomToken(16);
  const std::string accessToken = RandomToken();
  const std::string refreshToken = RandomToken();
  const std::int64_t now = NowMs();
  for (const auto& [token, kind, lifetime] :
       {std::tuple{accessToken, "access", settings_.accessTokenMs},
        std::tuple{refreshToken, "refresh", settings_.refreshTokenMs}}) {
    if (auto stored = storage_->StoreSession(Sha256Hex(token), {sessionId, account.uid, kind, now + lifetime});
        !stored) {
      return Internal("session store", stored.error());
    }
  }
  // The lifetime is sent in seconds: an accessTokenMs of 3600000 becomes 3600. The creation and
  // server times stay in milliseconds.
  return nlohmann::json{{"uid", account.uid},
                        {"idToken", accessToken},
                        {"refreshToken", refreshToken},
                        {"expiresIn", settings_.accessTokenMs / 1000},
                        {"createdAt", account.createdAtMs},
                        {"serverTime", now},
                        {"isNewUser", isNewUser},
                        {"providers", ProvidersOf(account)}};
}

// Counts first and compares after, so a limit of 5 lets five attempts through and refuses the
// sixth in the window. If counting fails, the request is refused with a 500.
std::optional<Refusal> ApiContext::Limit(const std::string& key, int limit) {
  auto count = storage_->CountAttempt(key, NowMs(), settings_.attemptWindowMs);
  if (!count) return Internal("rate counter", count.error());
  if (count.value() > limit) return Refusal{429, "rate_limited"};
  return std::nullopt;
}

// Only a successful lookup is kept, so a failed one is tried again on the next call. Once filled,
// the string is not written again, and the returned reference can be read without the lock.
const std::string& ApiContext::PlatformKey() {
  std::lock_guard lock(keyMutex_);
  if (platformKey_.empty()) {
    auto key = storage_->Secret("platform_signin", RandomToken());
    if (key) platformKey_ = key.value();
  }
  return platformKey_;
}

}  // namespace cloud
