#pragma once
// The chat client of a real chat server, reached at "HOST:PORT". This is the one place the game
// makes such a client; the user id and the region are given when it connects, and the login
// tokens come from the source given here (the self-hosted stack's or the cloud's).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "platform/chat/ChatClient.h"
#include "platform/chat/ChatTokenSource.h"

namespace platform::chat {

struct ServerAddress {
  std::string host;
  int port = 0;
};

// "HOST:PORT" with a host of letters, digits, '.', '-' (or an IPv6 address in brackets) and a port
// from 1 to 65535.
engine::Result<ServerAddress> ParseServerAddress(std::string_view text);
// The address as a region names it: "host:port", a v6 host in brackets.
std::string ToText(const ServerAddress& address);

engine::Result<std::unique_ptr<ChatClient>> NewServerChatClient(const ServerAddress& address,
                                                                std::shared_ptr<ChatTokenSource> tokens);

}  // namespace platform::chat
