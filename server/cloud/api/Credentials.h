#pragma once
// The sign-in stand-ins' credentials, issued and checked by this server: a social access token
// (opaque, stored as a hash) and a platform identity token (signed, bound to a nonce's hash).
#include <string>

#include "server/cloud/api/ApiContext.h"

namespace cloud {

inline constexpr std::string_view kPlatformAudience = "quorrel";

// The social network user id that the access token belongs to.
Checked<std::string> VerifySocialToken(ApiContext& context, const std::string& accessToken);
// "pt1.<sub>.<aud>.<expiry ms>.<sha256 hex of the raw nonce>.<hmac hex>"
std::string SignPlatformToken(ApiContext& context, const std::string& sub, const std::string& nonceHash);
// The platform user id, when the token is ours, unexpired, and made for this raw nonce.
Checked<std::string> VerifyPlatformToken(ApiContext& context, const std::string& idToken, const std::string& rawNonce);

}  // namespace cloud
