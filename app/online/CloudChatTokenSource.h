#pragma once
// Chat login tokens from quorrel-cloud, which alone holds the chat server's key: the signed-in
// account asks for a token for the id its connection uses. The server signs only the account's own
// uid or the social id linked to it; without a session nothing is asked.
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "platform/chat/ChatTokenSource.h"
#include "platform/cloud/CloudClient.h"

namespace quorrel {

class CloudChatTokenSource final : public platform::chat::ChatTokenSource {
 public:
  explicit CloudChatTokenSource(std::shared_ptr<platform::cloud::CloudClient> client) : client_(std::move(client)) {}

  void RequestToken(std::string_view userId, Callback done) override;
  // Delivers the refusals and the cloud's answers (the client's Poll).
  void Service() override;

 private:
  std::shared_ptr<platform::cloud::CloudClient> client_;
  std::deque<std::pair<std::string, Callback>> refused_;
};

// Signs in anonymously and waits for the answer, polling the client, at most maxSeconds: the
// account a headless player plays as. An error says why not.
engine::Result<std::string> SignInForChat(platform::cloud::CloudClient& client, double maxSeconds = 10);

}  // namespace quorrel
