#pragma once
// The chat client of a real chat server, reached at "HOST:PORT". This is the one place the game
// makes such a client; the user id and the region are given when it connects.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "platform/chat/ChatClient.h"

namespace platform::chat {

struct ServerAddress {
  std::string host;
  int port = 0;
};

// "HOST:PORT" with a host of letters, digits, '.', '-' (or an IPv6 address in brackets) and a port
// from 1 to 65535.
engine::Result<ServerAddress> ParseServerAddress(std::string_view text);

engine::Result<std::unique_ptr<ChatClient>> NewServerChatClient(const ServerAddress& address);

}  // namespace platform::chat
