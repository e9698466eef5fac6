/*
 * Checks two kinds of sign-in proof and issues one of them. A social token means nothing by itself
 * and is looked up by its hash among the stored sessions. A platform token carries its own claims
 * and is checked against the platform key without a lookup.
 */
#include "server/cloud/api/Credentials.h"

#include <charconv>
#include <vector>

#include "server/cloud/api/Crypto.h"

namespace cloud {

namespace {

// Empty pieces are kept, so "a..b" gives three, and the piece count is always the separators plus
// one.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

Checked<std::string> VerifySocialToken(ApiContext& context, const std::string& accessToken) {
  if (accessToken.empty() || accessToken.size() > 128) return Refusal{401, "invalid_credentials"};
  auto session = context.Store().FindSession(Sha256Hex(accessToken));
  if (!session) return context.Internal("social token lookup", session.error());
  // Refresh tokens are looked up in the same store, so the kind keeps one from passing as a social
  // token.
  if (!session.value() || session.value()->kind != "social" || session.value()->expiresAtMs <= context.NowMs()) {
    return Refusal{401, "invalid_credentials"};
  }
  return session.value()->uid;
}

// Valid for ten minutes. The sub must not contain a dot, or the token splits into more than six
// pieces and is refused.
std::string SignPlatformToken(ApiContext& context, const std::string& sub, const std::string& nonceHash) {
  const std::string body = "pt1." + sub + "." + std::string(kPlatformAudience) + "." +
                           std::to_string(context.NowMs() + 10 * 60 * 1000) + "." + nonceHash;
  return body + "." + HmacSha256Hex(context.PlatformKey(), body);
}

Checked<std::string> VerifyPlatformToken(ApiContext& context, const std::string& idToken, const std::string& rawNonce) {
  const Refusal refused{401, "invalid_credentials"};
  const auto pieces = Split(idToken, '.');
  if (pieces.size() != 6 || pieces[0] != "pt1" || rawNonce.empty() || context.PlatformKey().empty()) return refused;
  const std::string body = idToken.substr(0, idToken.rfind('.'));
  // The signature covers everything before the last dot and is checked before the expiry, audience
  // and nonce are read.
  if (!ConstantTimeEquals(HmacSha256Hex(context.PlatformKey(), body), pieces[5])) return refused;
  std::int64_t expiry = 0;
  const auto& expiryText = pieces[3];
  if (std::from_chars(expiryText.data(), expiryText.data() + expiryText.size(), expiry).ec != std::errc{}) {
    return refused;
  }
  if (pieces[2] != kPlatformAudience || expiry <= context.NowMs() || Sha256Hex(rawNonce) != pieces[4]) return refused;
  return pieces[1];
}

}  // namespace cloud
