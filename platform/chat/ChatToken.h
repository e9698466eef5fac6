#pragma once
// Chat login tokens: "qt1.<userId>.<expiry>.<signature>", where expiry is in unix seconds and the
// signature is the lower-case hex HMAC-SHA256 of "qt1.<userId>.<expiry>" under the server's key.
// A token lets exactly that user id log in until it expires (server/chat/README.md).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace platform::chat {

inline constexpr std::size_t kMaxChatUserIdBytes = 64;

// A user id the chat server accepts: 1 to 64 of [a-z0-9_-].
bool IsChatUserId(std::string_view userId);

// The signed token; fails on an unusable user id or an empty key.
engine::Result<std::string> MakeChatToken(std::string_view key, std::string_view userId, std::int64_t expiry);

// Whether the token lets this user id log in at this moment (unix seconds): it names exactly
// this id, has not expired and carries the key's signature. The servers' own checks do the same.
bool ChatTokenIsValid(std::string_view key, std::string_view userId, std::string_view token, std::int64_t now);

}  // namespace platform::chat
