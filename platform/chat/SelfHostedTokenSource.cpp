/*
 * Loads a signing key from disk and makes chat tokens with it in this process. A request signs its
 * token at once but only queues the answer; the callback runs from a later Service call, never
 * inside the request. Expiry is the clock's time at the request plus the lifetime.
 */
#include "platform/chat/SelfHostedTokenSource.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/chat/ChatToken.h"

namespace platform::chat {

engine::Result<std::string> LoadTokenKey(const std::filesystem::path& keyFile) {
  std::ifstream in(keyFile, std::ios::binary);
  if (!in) return engine::Error{"cannot read the chat token key " + keyFile.string()};
  std::ostringstream text;
  text << in.rdbuf();
  std::string key = text.str();
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!key.empty() && blank(key.back())) key.pop_back();
  std::size_t start = 0;
  while (start < key.size() && blank(key[start])) ++start;
  key.erase(0, start);
  // Measured after trimming, so white space around the key cannot make up the 32 bytes.
  if (key.size() < 32) return engine::Error{"the chat token key in " + keyFile.string() + " is too short"};
  return key;
}

SelfHostedTokenSource::SelfHostedTokenSource(std::string key, std::int64_t lifetimeSeconds, Clock clock)
    : key_(std::move(key)), lifetime_(lifetimeSeconds), clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
  }
}

void SelfHostedTokenSource::RequestToken(std::string_view userId, Callback done) {
  ready_.emplace_back(MakeChatToken(key_, userId, clock_() + lifetime_), std::move(done));
}

void SelfHostedTokenSource::Service() {
  // Answers asked for while these are delivered wait for the next call.
  auto ready = std::move(ready_);
  // A moved-from deque has unspecified contents; clearing it ensures no answer is delivered twice.
  ready_.clear();
  for (auto& [token, done] : ready) {
    if (done) done(std::move(token));
  }
}

}  // namespace platform::chat
