// The page a reset mail links to: a form for the new password, and its answer.
#include "server/cloud/api/Crypto.h"
#include "server/cloud/api/RequestChecks.h"
#include "server/cloud/api/Routes.h"

namespace cloud {

namespace {

// Inserts content as it stands, so a caller must pass finished markup in which no value needs
// escaping.
ApiResponse Page(int status, const std::string& content) {
  ApiResponse response;
  response.status = status;
  response.html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quorrel password</title></head><body>" +
                  content + "</body></html>";
  return response;
}

// application/x-www-form-urlencoded fields.
std::string FormField(const std::string& body, std::string_view name) {
  std::size_t start = 0;
  // The inclusive bound lets an empty body or a trailing & give one last empty pair, which is
  // skipped for want of an equals sign. In "a=1&b=2" the pairs start at 0 and 4; start then
  // becomes 8, past the size of 7, and the loop ends.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string_view pair(body.data() + start, end - start);
    const std::size_t equals = pair.find('=');
    // Splitting comes before decoding, so an encoded & or = inside a password stays part of its
    // value. The first field of that name wins.
    if (equals != std::string_view::npos && PercentDecode(pair.substr(0, equals)) == name) {
      return PercentDecode(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

ApiResponse HandleResetPage(ApiContext& context, const ApiRequest& request) {
  const ApiResponse expired = Page(400, "<p>This link has expired or was already used. Ask for a new one in the game.</p>");
  if (request.method == "GET") {
    const std::string token = request.QueryValue("token").value_or("");
    // The form below puts the token into an attribute unescaped, so this check must come first.
    // GET does not look the token up; only the POST finds out whether it still holds.
    if (!IsValidId(token)) return expired;  // reset tokens are base64url: the id charset
    return Page(200, "<form method=\"post\" action=\"/reset\"><input type=\"hidden\" name=\"token\" value=\"" + token +
                         "\"><p><label>New password <input type=\"password\" name=\"password\" minlength=\"6\" "
                         "maxlength=\"128\"></label></p><p><button type=\"submit\">Change password</button></p></form>");
  }
  if (request.method != "POST") return ApiResponse::Fail(405, "method_not_allowed");
  if (request.body.size() > 4096) return ApiResponse::Fail(413, "too_large");
  const std::string token = FormField(request.body, "token");
  const std::string password = FormField(request.body, "password");
  // Checked before the token is taken, so a password of the wrong length does not use up the link.
  if (password.size() < 6 || password.size() > 128) {
    return Page(400, "<p>The password must have 6 to 128 characters. Go back and try again.</p>");
  }
  if (!IsValidId(token)) return expired;
  // The store is asked by the token's hash. A failed result is a store error; a successful but
  // empty one means no account belongs to the token.
  auto uid = context.Store().TakeResetToken(Sha256Hex(token), context.NowMs());
  if (!uid) return context.Internal("reset token", uid.error()).Response();
  if (!uid.value()) return expired;
  auto account = context.Store().FindAccount(AccountLookup::Uid, *uid.value());
  if (!account) return context.Internal("account lookup", account.error()).Response();
  if (!account.value()) return expired;
  auto hash = HashPassword(password, context.Settings().passwordCost);
  if (!hash) return context.Internal("password hash", hash.error()).Response();
  // A copy of the whole account, so the update carries its other fields unchanged.
  Account changed = *account.value();
  changed.passwordHash = hash.value();
  if (auto updated = context.Store().UpdateAccount(changed); !updated) {
    return context.Internal("password change", updated.error()).Response();
  }
  // Whoever knew the old password is signed out everywhere.
  if (auto revoked = context.Store().RevokeAllSessions(changed.uid); !revoked) {
    return context.Internal("password change", revoked.error()).Response();
  }
  return Page(200, "<p>Your password has been changed. Sign in with it in the game.</p>");
}

}  // namespace cloud
