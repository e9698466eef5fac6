/*
 * Makes and checks signed login tokens. Checking does not take the signature apart: it reads the
 * expiry out of the token, makes the token anew for the expected user id and compares the two as a
 * whole. Both directions therefore share one definition of the format.
 */
#include "platform/chat/ChatToken.h"

#include <algorithm>
#include <array>

#include <sodium.h>

namespace platform::chat {

// The dot is left out of the alphabet, so the first dot after the prefix ends the id.
bool IsChatUserId(std::string_view userId) {
  if (userId.empty() || userId.size() > kMaxChatUserIdBytes) return false;
  return std::all_of(userId.begin(), userId.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

engine::Result<std::string> MakeChatToken(std::string_view key, std::string_view userId, std::int64_t expiry) {
  if (!IsChatUserId(userId)) return engine::Error{"unusable chat user id"};
  if (key.empty()) return engine::Error{"no token key"};
  if (expiry <= 0) return engine::Error{"unusable token expiry"};
  // sodium_init returns 1 when the library is already running, so only a negative result is a
  // failure.
  if (sodium_init() < 0) return engine::Error{"the crypto library did not start"};
  const std::string signed_part = "qt1." + std::string(userId) + "." + std::to_string(expiry);

  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  // The multi-part calls take a key of any length; the one-shot function expects exactly 32 bytes.
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(signed_part.data()), signed_part.size());
  crypto_auth_hmacsha256_final(&state, mac.data());

  // 32 bytes give 64 digits and a closing null.
  std::array<char, crypto_auth_hmacsha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  return signed_part + "." + hex.data();
}

bool ChatTokenIsValid(std::string_view key, std::string_view userId, std::string_view token, std::int64_t now) {
  constexpr std::string_view kPrefix = "qt1.";
  if (!IsChatUserId(userId) || token.size() > 256 || !token.starts_with(kPrefix)) return false;
  const std::string_view rest = token.substr(kPrefix.size());
  const std::size_t firstDot = rest.find('.');
  if (firstDot == std::string_view::npos || rest.substr(0, firstDot) != userId) return false;
  const std::string_view afterId = rest.substr(firstDot + 1);
  const std::size_t secondDot = afterId.find('.');
  if (secondDot == std::string_view::npos) return false;
  const std::string_view expiryText = afterId.substr(0, secondDot);
  // At most 15 plain digits keep std::stoll from throwing or overflowing.
  if (expiryText.empty() || expiryText.size() > 15 ||
      !std::all_of(expiryText.begin(), expiryText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const std::int64_t expiry = std::stoll(std::string(expiryText));
  if (expiry <= now) return false;
  const auto expected = MakeChatToken(key, userId, expiry);
  // Equal sizes are required before the comparison reads token.size() bytes from both. An expiry
  // written as 05000 fails here, since the remade token says 5000.
  if (!expected || expected.value().size() != token.size()) return false;
  return sodium_memcmp(expected.value().data(), token.data(), token.size()) == 0;
}

}  // namespace platform::chat
