#pragma once
// The self-hosted stack's token source: signs tokens itself with the key of the stack's chat
// server (the key file that scripts/chat-server.sh keeps in the server's folder). A stack with a
// cloud backend asks the backend instead, which alone holds the key.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/chat/ChatTokenSource.h"

namespace platform::chat {

// The key in a server's key file: its text without surrounding white space, at least 32 bytes.
engine::Result<std::string> LoadTokenKey(const std::filesystem::path& keyFile);

class SelfHostedTokenSource final : public ChatTokenSource {
 public:
  using Clock = std::function<std::int64_t()>;  // unix seconds

  // Tokens last lifetimeSeconds from the moment they are asked for.
  explicit SelfHostedTokenSource(std::string key, std::int64_t lifetimeSeconds = 3600, Clock clock = {});

  void RequestToken(std::string_view userId, Callback done) override;
  void Service() override;

 private:
  std::string key_;
  std::int64_t lifetime_;
  Clock clock_;
  std::deque<std::pair<engine::Result<std::string>, Callback>> ready_;
};

}  // namespace platform::chat
