#pragma once
// `quorrel --headless --bot --server HOST:PORT`: one headless online player against a real chat
// server, at the real pace, until it has played its matches. Returns the process's exit code.
#include <iosfwd>

#include "app/online/OnlineBotClient.h"
#include "platform/chat/ServerChatClient.h"

namespace quorrel {

int RunOnlineBot(const OnlineBotOptions& options, const platform::chat::ServerAddress& server, std::ostream& out);

}  // namespace quorrel
