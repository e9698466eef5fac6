#include "platform/chat/ChatToken.h"

#include <algorithm>
#include <array>

#include <sodium.h>

namespace platform::chat {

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
  if (sodium_init() < 0) return engine::Error{"the crypto library did not start"};
  const std::string signed_part = "qt1." + std::string(userId) + "." + std::to_string(expiry);

  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(signed_part.data()), signed_part.size());
  crypto_auth_hmacsha256_final(&state, mac.data());

  std::array<char, crypto_auth_hmacsha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  return signed_part + "." + hex.data();
}

}  // namespace platform::chat
