/*
 * Gets chat login tokens for the signed-in account through the cloud client. Both outcomes reach
 * the caller from Service: requests made without a session wait in refused_, and the others are
 * answered while the client is polled, so Service has to be called regularly. SignInForChat needs
 * no such caller, as it polls the client itself and blocks until an answer or the deadline.
 */
#include "app/online/CloudChatTokenSource.h"

#include <chrono>
#include <thread>

namespace quorrel {

void CloudChatTokenSource::RequestToken(std::string_view userId, Callback done) {
  if (!client_->Session()) {
    refused_.emplace_back("chat tokens are only for a signed-in account", std::move(done));
    return;
  }
  const std::string id(userId);
  client_->RequestChatToken(id, [done, id](const platform::cloud::CloudAnswer& answer) {
    if (!done) return;
    const std::string token = answer.ok() && answer.body.is_object() ? answer.body.value("token", "") : "";
    // A token counts only if the answer names the id that was asked for.
    if (token.empty() || answer.body.value("userId", "") != id) {
      done(engine::Error{"no chat token from the cloud: " + (answer.error.empty() ? "no token" : answer.error)});
      return;
    }
    done(token);
  });
}

void CloudChatTokenSource::Service() {
  // Emptied before the callbacks run, so one that asks again joins a fresh queue for the next
  // Service.
  auto refused = std::exchange(refused_, {});
  for (auto& [reason, done] : refused) {
    if (done) done(engine::Error{reason});
  }
  client_->Poll();
}

engine::Result<std::string> SignInForChat(platform::cloud::CloudClient& client, double maxSeconds) {
  std::optional<platform::cloud::CloudAnswer> answer;
  client.SignInAnonymously([&answer](const platform::cloud::CloudAnswer& given) { answer = given; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!answer) return engine::Error{"the cloud server did not answer the sign-in"};
  if (!answer->ok() || !client.Session()) {
    return engine::Error{"the cloud server refused the sign-in: " + (answer->error.empty() ? "no session" : answer->error)};
  }
  return client.Session()->uid;
}

}  // namespace quorrel
