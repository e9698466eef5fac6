// Feeds arbitrary login tokens and user ids to the token check that the cluster's login program
// runs on what clients send. The check must never crash or throw, and what it lets in must be
// exactly the token signed for that user id.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/chat/ChatToken.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // "user\ntoken", or a token for "u0" alone.
  const std::size_t newline = input.find('\n');
  const std::string_view user = newline == std::string_view::npos ? std::string_view("u0") : input.substr(0, newline);
  const std::string_view token = newline == std::string_view::npos ? input : input.substr(newline + 1);
  if (platform::chat::ChatTokenIsValid(kKey, user, token, 1000)) {
    const std::string_view rest = token.substr(4 + user.size() + 1);
    const std::int64_t expiry = std::stoll(std::string(rest.substr(0, rest.find('.'))));
    if (platform::chat::MakeChatToken(kKey, user, expiry).value() != token) __builtin_trap();
  }
  return 0;
}
