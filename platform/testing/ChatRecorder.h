/*
 * Turns callbacks into plain text in the order they arrive, so one list shows both what happened
 * and in which sequence. Each line starts with a fixed word for its kind of call, followed by the
 * names and the message as JSON. Tests then ask Saw for an exact line or Matching for all lines
 * with a common start, while the connected flag holds just the latest state.
 */
#pragma once
// A chat listener for tests: writes every call as one line, so a test compares what a device saw
// with a list.
#include <string>
#include <vector>

#include "platform/chat/ChatClient.h"

namespace platform::chat {

class ChatRecorder final : public ChatListener {
 public:
  std::vector<std::string> lines;
  bool connected = false;

  void OnConnected() override { connected = true, lines.push_back("connected"); }
  void OnDisconnected() override { connected = false, lines.push_back("disconnected"); }
  void OnPublicMessage(const std::string& channel, const std::string& sender, const nlohmann::json& m) override {
    lines.push_back("public " + channel + " " + sender + " " + m.dump());
  }
  void OnPrivateMessage(const std::string& sender, const nlohmann::json& m) override {
    lines.push_back("private " + sender + " " + m.dump());
  }
  void OnPresence(const std::string& user, int status) override {
    lines.push_back("presence " + user + " " + std::to_string(status));
  }
  void OnSubscribed(const std::string& channel, SubscribeResult result) override {
    // Indexed by the enum's numeric value, so the words must stay in the order of SubscribeResult;
    // a new result needs a new word here, or the index runs past the array.
    const char* names[] = {"subscribed", "full", "failed"};
    lines.push_back(std::string(names[static_cast<int>(result)]) + " " + channel);
  }
  void OnUnsubscribed(const std::string& channel) override { lines.push_back("unsubscribed " + channel); }
  void OnUserSubscribed(const std::string& channel, const std::string& user) override {
    lines.push_back("entered " + channel + " " + user);
  }
  void OnUserUnsubscribed(const std::string& channel, const std::string& user) override {
    lines.push_back("left " + channel + " " + user);
  }

  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& line : lines) {
      // Searching backwards from position 0 can match only at the very start, so "public lobby"
      // finds no line that merely contains it.
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  bool Saw(const std::string& line) const {
    for (const auto& seen : lines) {
      if (seen == line) return true;
    }
    return false;
  }
};

}  // namespace platform::chat
