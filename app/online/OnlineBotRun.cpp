#include "app/online/OnlineBotRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace quorrel {

int RunOnlineBot(const OnlineBotOptions& options, const platform::chat::ServerAddress& server, std::ostream& out) {
  // A build or a setting that cannot make the client at all is told at once, not retried.
  if (auto probe = platform::chat::NewServerChatClient(server); !probe) {
    std::fprintf(stderr, "quorrel: %s\n", probe.error().message.c_str());
    return 1;
  }
  const auto factory = [server]() -> std::unique_ptr<platform::chat::ChatClient> {
    auto client = platform::chat::NewServerChatClient(server);
    return client ? std::move(client.value()) : nullptr;
  };
  OnlineBotClient client(options, factory, out);
  constexpr double kFrame = 1.0 / 60.0;
  auto next = std::chrono::steady_clock::now();
  while (!client.Done()) {
    client.Step(kFrame);
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kFrame));
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace quorrel
