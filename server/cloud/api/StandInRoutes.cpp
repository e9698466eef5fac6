// The social network's and the platform's sign-in stand-ins: a login of their own (name and
// password, made on first use) that hands out credentials this server checks later.
#include <algorithm>

#include "server/cloud/api/Credentials.h"
#include "server/cloud/api/Crypto.h"
#include "server/cloud/api/RequestChecks.h"
#include "server/cloud/api/Routes.h"
#include "server/cloud/api/StandInPicture.h"

namespace cloud {

namespace {

constexpr std::int64_t kSocialTokenMs = 60 * 60 * 1000;
constexpr std::size_t kMaxSocialIdDigits = 20;

// Digits only, as the social network's ids are.
std::string NewSocialId() { return "1" + RandomDigits(15); }

// Ids made by NewSocialId have 16 digits, a leading 1 and 15 random ones, and so pass. The limit
// leaves room for longer ids.
bool IsSocialId(std::string_view id) {
  return !id.empty() && id.size() <= kMaxSocialIdDigits &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Signs in or signs up in one step and returns the user's external id. An unknown login creates a
// user with the password given; a known one must match the stored hash.
Checked<std::string> StandInLogin(ApiContext& context, const std::string& provider, const nlohmann::json& body) {
  auto login = TextField(body, "login", 64);
  auto password = TextField(body, "password", 128);
  if (!login || !password || !IsValidId(login.value()) || password.value().empty()) {
    return Refusal{400, "invalid_request"};
  }
  auto found = context.Store().FindStandInUser(provider, login.value());
  if (!found) return context.Internal("stand-in user", found.error());
  if (found.value()) {
    if (!VerifyPassword(password.value(), found.value()->passwordHash)) return Refusal{401, "invalid_credentials"};
    return found.value()->externalId;
  }
  auto hash = HashPassword(password.value(), context.Settings().passwordCost);
  if (!hash) return context.Internal("password hash", hash.error());
  // The external id is random and not derived from the login, so it is fixed only by the stored
  // record. The provider decides its form: digits for "social", 24 letters and digits for the
  // other.
  StandInUser user{.externalId = provider == "social" ? NewSocialId() : RandomLowerAlnum(24),
                   .passwordHash = hash.value()};
  if (auto made = context.Store().CreateStandInUser(provider, login.value(), user); !made) {
    // Another request made the same login between the lookup and this call. The answer is the one
    // for a wrong password; a second try finds the user and checks the password against it.
    if (made.error().message == kConflict) return Refusal{401, "invalid_credentials"};
    return context.Internal("stand-in user", made.error());
  }
  return user.externalId;
}

}  // namespace

ApiResponse HandleStandIn(ApiContext& context, const ApiRequest& request, std::string_view provider) {
  if (request.method != "POST") return ApiResponse::Fail(405, "method_not_allowed");
  if (provider != "social" && provider != "platform") return ApiResponse::Fail(404, "not_found");
  // Counted before the body is read, so malformed and failed logins use up the address's allowance
  // just as good ones do.
  if (auto limited = context.Limit("standin:" + request.peer, context.Settings().signInAttemptsPerAddress)) {
    return limited->Response();
  }
  QUORREL_TAKE(body, RequestJson(request));
  if (provider == "platform") {
    auto nonceHash = TextField(body, "nonceHash", 64);
    // TextField is given a limit of 64 and this asks for no less, so exactly 64 characters pass;
    // their content is not examined. It comes before the login so that a bad request creates no
    // user.
    if (!nonceHash || nonceHash.value().size() != 64) return ApiResponse::Fail(400, "invalid_request");
    QUORREL_TAKE(sub, StandInLogin(context, "platform", body));
    return ApiResponse::Json(200, {{"idToken", SignPlatformToken(context, sub, nonceHash.value())}});
  }
  QUORREL_TAKE(socialId, StandInLogin(context, "social", body));
  const std::string token = RandomToken();
  // The session is stored under the token's hash, and the token itself goes out only in the answer
  // below. The expiry is set here, one hour from now.
  if (auto stored = context.Store().StoreSession(
          Sha256Hex(token), {RandomToken(16), socialId, "social", context.NowMs() + kSocialTokenMs});
      !stored) {
    return context.Internal("social token", stored.error()).Response();
  }
  return ApiResponse::Json(200, {{"accessToken", token},
                                 {"userId", socialId},
                                 {"permissions", {"public_profile", "email", "user_friends"}}});
}

// Any well-formed id has a picture, as the social network gives a default one; the application's
// access token the network wants stays with this server, so the game never holds it.
ApiResponse HandleSocialPicture(const ApiRequest& request, std::string_view userId) {
  if (request.method != "GET") return ApiResponse::Fail(405, "method_not_allowed");
  // Only the form of the id is checked and no store is asked, which is why this handler needs no
  // context.
  if (!IsSocialId(userId)) return ApiResponse::Fail(404, "not_found");
  ApiResponse response;
  response.png = StandInPicturePng(userId);
  return response;
}

// As the network answers a friends query: only with a token of that very user.
ApiResponse HandleSocialFriends(ApiContext& context, const ApiRequest& request, std::string_view userId) {
  if (request.method != "GET") return ApiResponse::Fail(405, "method_not_allowed");
  if (!IsSocialId(userId)) return ApiResponse::Fail(404, "not_found");
  constexpr std::string_view kBearer = "Bearer ";
  // Has to come before the substr below, which cuts off exactly this prefix.
  if (!request.authorization.starts_with(kBearer)) return ApiResponse::Fail(401, "unauthorized");
  QUORREL_TAKE(tokenUser, VerifySocialToken(context, request.authorization.substr(kBearer.size())));
  // The id in the path must be the token's own user, so a valid token of one user does not open
  // another's list.
  if (tokenUser != userId) return ApiResponse::Fail(403, "forbidden");
  auto friends = context.Store().SocialFriends(tokenUser);
  if (!friends) return context.Internal("social friends", friends.error()).Response();
  // Starts as an array so that a user without friends gets an empty list and not null.
  nlohmann::json data = nlohmann::json::array();
  for (const std::string& id : friends.value()) data.push_back({{"id", id}});
  return ApiResponse::Json(200, {{"data", data}});
}

}  // namespace cloud
