// Sign-in, sign-up, credentials, linking, sign-out, password reset and account deletion.
#include <algorithm>
#include <cctype>

#include "server/cloud/api/Credentials.h"
#include "server/cloud/api/Crypto.h"
#include "server/cloud/api/RequestChecks.h"
#include "server/cloud/api/ResetMail.h"
#include "server/cloud/api/Routes.h"

namespace cloud {

namespace {

// Applies to the password as typed, outer spaces included, while the minimum below applies to the
// trimmed text.
constexpr std::size_t kMaxPasswordBytes = 128;
constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxNameBytes = 64;
// Handed to the store together with the uid when an account is deleted. A collection missing here
// is not named in that call.
const std::vector<std::string> kOwnCollections = {"users", "devices", "push"};

// Trimmed length of at least six, at most 128 bytes as typed.
bool IsAcceptablePassword(const std::string& password) {
  if (password.size() > kMaxPasswordBytes) return false;
  // The cast matters for bytes above 127: isspace is undefined for a negative char, and UTF-8
  // passwords contain such bytes.
  auto first = std::find_if_not(password.begin(), password.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  auto last = std::find_if_not(password.rbegin(), password.rend(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  // last.base() points one past the last non-space, so "  abcdef " gives 6 and passes. The test
  // against end() must come first: for an all-space password last.base() is begin(), and the
  // negative difference would turn into a huge size and pass.
  return first != password.end() && static_cast<std::size_t>(last.base() - first) >= kMinPasswordLength;
}

// Stores nothing. The caller fills in the credential and then passes the account to CreateAccount.
Account NewAccount(ApiContext& context) {
  return Account{.uid = RandomLowerAlnum(20), .createdAtMs = context.NowMs()};
}

// The shared last step of each sign-in, sign-up and refresh. A refusal from IssueSession becomes
// the answer as it stands, and the uid is set only on success.
ApiResponse SessionAnswer(ApiContext& context, const Account& account, bool isNew) {
  auto session = context.IssueSession(account, isNew);
  if (auto* refusal = std::get_if<Refusal>(&session)) return refusal->Response();
  ApiResponse response = ApiResponse::Json(200, std::get<nlohmann::json>(std::move(session)));
  response.uid = account.uid;
  return response;
}

ApiResponse Anonymous(ApiContext& context, const ApiRequest& request) {
  // Counted before the account is made, so a refused request writes nothing.
  if (auto limited = context.Limit("anonymous:" + request.peer, context.Settings().signInAttemptsPerAddress)) {
    return limited->Response();
  }
  Account account = NewAccount(context);
  account.anonymous = true;
  if (auto made = context.Store().CreateAccount(account); !made) return context.Internal("account", made.error()).Response();
  return SessionAnswer(context, account, true);
}

// E-mail and password of a body, checked; the administrator's address is never taken publicly.
struct PasswordCredential {
  std::string email;
  std::string passwordHash;
};
// Serves both SignUp and Link. The checks run from cheap to costly, with the deliberately slow
// password hash last, so a bad address or weak password costs no hashing. Whether another account
// already has the address is not checked here; the store reports that as a conflict when the
// caller writes.
Checked<PasswordCredential> NewPasswordCredential(ApiContext& context, const nlohmann::json& body) {
  auto email = TextField(body, "email", 254);
  auto password = TextField(body, "password", 4096);
  if (!email || !password) return Refusal{400, "invalid_request"};
  PasswordCredential credential{.email = NormalisedEmail(email.value())};
  if (credential.email.empty()) return Refusal{400, "invalid_email"};
  if (!IsAcceptablePassword(password.value())) return Refusal{400, "weak_password"};
  // Compared after normalising, so another spelling of the address does not slip past. On sign-up
  // the answer is the same 409 as for a taken address. An unset administrator address matches
  // nothing, as an empty e-mail was refused above.
  if (credential.email == context.Settings().adminEmail) return Refusal{409, "email_in_use"};
  auto hash = HashPassword(password.value(), context.Settings().passwordCost);
  if (!hash) return context.Internal("password hash", hash.error());
  credential.passwordHash = hash.value();
  return credential;
}

ApiResponse SignUp(ApiContext& context, const ApiRequest& request, const nlohmann::json& body) {
  if (auto limited = context.Limit("signup:" + request.peer, context.Settings().signInAttemptsPerAddress)) {
    return limited->Response();
  }
  // Read before the credential, so a bad name is refused without hashing a password.
  auto name = TextField(body, "displayName", kMaxNameBytes, false);
  if (!name) return ApiResponse::Fail(400, "invalid_request");
  QUORREL_TAKE(credential, NewPasswordCredential(context, body));
  Account account = NewAccount(context);
  account.email = credential.email;
  account.passwordHash = credential.passwordHash;
  account.displayName = name.value();
  // A taken address is learnt from the failed write, not from a lookup beforehand, which would
  // leave a gap for a second sign-up between check and write.
  if (auto made = context.Store().CreateAccount(account); !made) {
    if (made.error().message == kConflict) return ApiResponse::Fail(409, "email_in_use");
    return context.Internal("account", made.error()).Response();
  }
  return SessionAnswer(context, account, true);
}

ApiResponse SignIn(ApiContext& context, const ApiRequest& request, const nlohmann::json& body) {
  auto emailText = TextField(body, "email", 254);
  auto password = TextField(body, "password", 4096);
  if (!emailText || !password) return ApiResponse::Fail(400, "invalid_request");
  const std::string email = NormalisedEmail(emailText.value());
  // Both limits count every attempt, known address or not, so the answers reveal no account.
  if (auto limited = context.Limit("signin-address:" + request.peer, context.Settings().signInAttemptsPerAddress)) {
    return limited->Response();
  }
  // Keyed by the normalised address without the peer, so attempts on one account add up across
  // peers and spellings.
  if (auto limited = context.Limit("signin-account:" + email, context.Settings().signInAttemptsPerAccount)) {
    return limited->Response();
  }
  // An address that does not normalise is not refused early. It goes on as an account not found
  // and ends in the same hash check and 401.
  auto found = email.empty() ? engine::Result<std::optional<Account>>(std::optional<Account>{})
                             : context.Store().FindAccount(AccountLookup::Email, email);
  if (!found) return context.Internal("account lookup", found.error()).Response();
  // An account without a password hash counts as unknown, so its empty hash never reaches
  // VerifyPassword.
  const bool known = found.value().has_value() && !found.value()->passwordHash.empty();
  // An unknown address costs the same hash check, so timing reveals no account either.
  const bool verified = VerifyPassword(password.value(), known ? found.value()->passwordHash : context.DummyPasswordHash());
  // Both flags are needed: a password that happened to match the dummy hash would verify without
  // any account behind it.
  if (!known || !verified) return ApiResponse::Fail(401, "invalid_credentials");
  return SessionAnswer(context, *found.value(), false);
}

// Signs in with an outside credential's id, making the account on first use.
ApiResponse CredentialSignIn(ApiContext& context, AccountLookup by, const std::string& externalId) {
  // The id must already be proven by SocialIdentity or PlatformIdentity, because nothing here
  // checks it again.
  auto found = context.Store().FindAccount(by, externalId);
  if (!found) return context.Internal("account lookup", found.error()).Response();
  if (found.value()) return SessionAnswer(context, *found.value(), false);
  // Made afresh on each pass, so a retry after a conflict also gets a new uid. Any lookup kind
  // other than SocialId puts the id in platformSub, so callers pass only SocialId or PlatformSub.
  Account account = NewAccount(context);
  (by == AccountLookup::SocialId ? account.socialId : account.platformSub) = externalId;
  if (auto made = context.Store().CreateAccount(account); !made) {
    // Two first sign-ins at once: the other made the account; sign in to it.
    if (made.error().message == kConflict) return CredentialSignIn(context, by, externalId);
    return context.Internal("account", made.error()).Response();
  }
  return SessionAnswer(context, account, true);
}

// Used by sign-in and by Link, so both ask for the same proof. A missing field is a 400 here; a
// token that fails its checks is a 401 from VerifyPlatformToken.
Checked<std::string> PlatformIdentity(ApiContext& context, const nlohmann::json& body) {
  auto idToken = TextField(body, "idToken", 1024);
  auto rawNonce = TextField(body, "rawNonce", 256);
  if (!idToken || !rawNonce) return Refusal{400, "invalid_request"};
  return VerifyPlatformToken(context, idToken.value(), rawNonce.value());
}

// The social counterpart of PlatformIdentity: it returns the user id stored with the token, never
// an id claimed in the body.
Checked<std::string> SocialIdentity(ApiContext& context, const nlohmann::json& body) {
  auto accessToken = TextField(body, "accessToken", 256);
  if (!accessToken) return Refusal{400, "invalid_request"};
  return VerifySocialToken(context, accessToken.value());
}

// Trades a refresh token for a new session in a fixed order: take the token, check it, revoke its
// old session, read the account, issue. The store is asked by hash, so it is not handed the raw
// token.
ApiResponse Refresh(ApiContext& context, const nlohmann::json& body) {
  auto token = TextField(body, "refreshToken", 128);
  if (!token) return ApiResponse::Fail(400, "invalid_request");
  // Taking the token uses it up: a stolen copy and its owner cannot both go on refreshing.
  auto session = context.Store().TakeSession(Sha256Hex(token.value()));
  if (!session) return context.Internal("refresh", session.error()).Response();
  // Tokens of other kinds, such as "social", are kept in the same store, so the kind must match. A
  // token whose expiry equals the current time is already refused. The token is spent even when
  // this check fails.
  if (!session.value() || session.value()->kind != "refresh" || session.value()->expiresAtMs <= context.NowMs()) {
    return ApiResponse::Fail(401, "unauthorized");
  }
  // The old session ends before the new one is issued. If revoking fails no new session is given
  // out, so the two never run side by side.
  if (auto revoked = context.Store().RevokeSession(session.value()->sessionId); !revoked) {
    return context.Internal("refresh", revoked.error()).Response();
  }
  // Read again from the store because the account may have been deleted since the token was
  // issued; that case is a plain 401.
  auto account = context.Store().FindAccount(AccountLookup::Uid, session.value()->uid);
  if (!account) return context.Internal("account lookup", account.error()).Response();
  if (!account.value()) return ApiResponse::Fail(401, "unauthorized");
  return SessionAnswer(context, *account.value(), false);
}

// Works on a copy of the caller's account and writes it once at the end, so a refusal on the way
// leaves the stored account unchanged.
ApiResponse Link(ApiContext& context, Caller& caller, const nlohmann::json& body) {
  auto provider = TextField(body, "provider", 16);
  if (!provider) return ApiResponse::Fail(400, "invalid_request");
  Account account = caller.account;
  if (provider.value() == "password") {
    // Linking can add an e-mail but not replace one. Tested before the credential is read, so no
    // hash is computed in vain.
    if (!account.email.empty()) return ApiResponse::Fail(409, "credential_in_use");
    QUORREL_TAKE(credential, NewPasswordCredential(context, body));
    account.email = credential.email;
    account.passwordHash = credential.passwordHash;
  } else if (provider.value() == "social") {
    QUORREL_TAKE(socialId, SocialIdentity(context, body));
    // Linking the same id again succeeds: with "s1" stored, "s1" passes and "s2" gets a 409. The
    // platform branch follows the same rule.
    if (!account.socialId.empty() && account.socialId != socialId) return ApiResponse::Fail(409, "credential_in_use");
    account.socialId = socialId;
  } else if (provider.value() == "platform") {
    QUORREL_TAKE(sub, PlatformIdentity(context, body));
    if (!account.platformSub.empty() && account.platformSub != sub) return ApiResponse::Fail(409, "credential_in_use");
    account.platformSub = sub;
  } else {
    return ApiResponse::Fail(400, "invalid_request");
  }
  // A guest becomes a lasting account under the same uid, so what is stored under that uid stays
  // with it.
  account.anonymous = false;
  // A conflict means another account already holds the credential. The answer is
  // credential_in_use, where SignUp says email_in_use.
  if (auto updated = context.Store().UpdateAccount(account); !updated) {
    if (updated.error().message == kConflict) return ApiResponse::Fail(409, "credential_in_use");
    return context.Internal("link", updated.error()).Response();
  }
  return ApiResponse::Json(200, {{"uid", account.uid}, {"providers", ProvidersOf(account)}});
}

ApiResponse RequestReset(ApiContext& context, const ApiRequest& request, const nlohmann::json& body) {
  auto emailText = TextField(body, "email", 254);
  if (!emailText) return ApiResponse::Fail(400, "invalid_request");
  const std::string email = NormalisedEmail(emailText.value());
  if (email.empty()) return ApiResponse::Fail(400, "invalid_email");
  // Both reset limits use the per-account setting, also the one keyed by peer, unlike the sign-in
  // routes.
  if (auto limited = context.Limit("reset-address:" + request.peer, context.Settings().signInAttemptsPerAccount)) {
    return limited->Response();
  }
  if (auto limited = context.Limit("reset-account:" + email, context.Settings().signInAttemptsPerAccount)) {
    return limited->Response();
  }
  // The same answer whether the address has an account or not.
  const ApiResponse accepted = ApiResponse::Json(200, {{"sent", true}});
  auto found = context.Store().FindAccount(AccountLookup::Email, email);
  if (!found) return context.Internal("account lookup", found.error()).Response();
  // An account without a password has nothing to reset, so it gets the accepted answer and no
  // mail.
  if (!found.value() || found.value()->passwordHash.empty()) return accepted;
  // The raw token goes only into the mailed link, while the store gets its hash. It is stored
  // before the mail is sent, so the link can be used as soon as it arrives.
  const std::string token = RandomToken();
  if (auto stored = context.Store().StoreResetToken(Sha256Hex(token), found.value()->uid,
                                                    context.NowMs() + context.Settings().resetTokenMs);
      !stored) {
    return context.Internal("reset token", stored.error()).Response();
  }
  // The token uses the URL-safe base64 alphabet and needs no escaping. publicUrl must not end in a
  // slash, or the path would begin with two.
  const std::string link = context.Settings().publicUrl + "/reset?token=" + token;
  if (auto sent = SendResetMail(context.Settings(), email, link); !sent) {
    return context.Internal("reset mail", sent.error()).Response();
  }
  return accepted;
}

ApiResponse DeleteAccount(ApiContext& context, const Caller& caller) {
  if (auto deleted = context.Store().DeleteAccount(caller.account.uid, kOwnCollections); !deleted) {
    return context.Internal("delete account", deleted.error()).Response();
  }
  return ApiResponse::Json(200, {{"deleted", true}});
}

}  // namespace

// An empty body is read as an empty object, so actions without fields can be called with no body.
// The parser's error message becomes the error code, with status 413 for "too_large" and 400
// otherwise.
Checked<nlohmann::json> RequestJson(const ApiRequest& request) {
  auto body = ParseJsonBody(request.body.empty() ? std::string_view("{}") : std::string_view(request.body));
  if (!body) return Refusal{body.error().message == "too_large" ? 413 : 400, body.error().message};
  return std::move(body).value();
}

// Matches the two actions with other methods first, then requires POST for the rest. The body is
// parsed before the action is looked at, so malformed JSON gets its 400 even for an unknown
// action, and the 404 comes last.
ApiResponse HandleAuth(ApiContext& context, const ApiRequest& request, std::string_view action) {
  if (request.method == "GET" && action == "me") {
    QUORREL_TAKE(caller, context.Authenticate(request));
    const Account& account = caller.account;
    ApiResponse response = ApiResponse::Json(200, {{"uid", account.uid},
                                                   {"email", account.email},
                                                   {"displayName", account.displayName},
                                                   {"createdAt", account.createdAtMs},
                                                   {"providers", ProvidersOf(account)},
                                                   {"admin", caller.admin}});
    response.uid = account.uid;
    return response;
  }
  if (request.method == "DELETE" && action == "account") {
    QUORREL_TAKE(caller, context.Authenticate(request));
    ApiResponse response = DeleteAccount(context, caller);
    // The caller holds its own copy of the account, so the uid is still at hand after the
    // deletion.
    response.uid = caller.account.uid;
    return response;
  }
  if (request.method != "POST") return ApiResponse::Fail(405, "method_not_allowed");
  QUORREL_TAKE(body, RequestJson(request));
  if (action == "anonymous") return Anonymous(context, request);
  if (action == "signup") return SignUp(context, request, body);
  if (action == "signin") return SignIn(context, request, body);
  if (action == "refresh") return Refresh(context, body);
  if (action == "reset") return RequestReset(context, request, body);
  if (action == "social" || action == "platform") {
    // Both providers draw on one counter per peer, and it is charged before the token is checked,
    // so failed tokens count too.
    if (auto limited = context.Limit("credential:" + request.peer, context.Settings().signInAttemptsPerAddress)) {
      return limited->Response();
    }
    QUORREL_TAKE(externalId, action == "social" ? SocialIdentity(context, body) : PlatformIdentity(context, body));
    return CredentialSignIn(context, action == "social" ? AccountLookup::SocialId : AccountLookup::PlatformSub,
                            externalId);
  }
  if (action == "link" || action == "signout") {
    // Authenticated once for both actions. The uid is then set on the response whether the action
    // succeeded or failed.
    QUORREL_TAKE(caller, context.Authenticate(request));
    ApiResponse response;
    if (action == "link") {
      response = Link(context, caller, body);
    } else if (auto revoked = context.Store().RevokeSession(caller.sessionId); !revoked) {
      response = context.Internal("sign-out", revoked.error()).Response();
    } else {
      response = ApiResponse::Json(200, {{"signedOut", true}});
    }
    response.uid = caller.account.uid;
    return response;
  }
  return ApiResponse::Fail(404, "not_found");
}

}  // namespace cloud
