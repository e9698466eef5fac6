#pragma once
// A private chat server (Prosody, from scripts/chat-server.sh) for one test or benchmark: its own
// temporary folder, a free loopback port, ready when it accepts connections, and stopped by its
// pid when the object goes (also when a test fails).
#include <filesystem>
#include <string>
#include <sys/types.h>

#include "engine/core/Result.h"

namespace platform::chat {

class LocalChatServer {
 public:
  LocalChatServer();
  ~LocalChatServer();
  LocalChatServer(const LocalChatServer&) = delete;
  LocalChatServer& operator=(const LocalChatServer&) = delete;

  // Starts the server; fails when it is not installed or does not listen within a few seconds.
  engine::Status Start();
  void Stop();
  bool Running() const { return pid_ > 0; }

  // "127.0.0.1:PORT": the region of its players.
  std::string Address() const;
  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path KeyFile() const { return dir_ / "token.key"; }
  std::filesystem::path LogFile() const { return dir_ / "prosody.log"; }

  // Whether the machine has the server installed at all.
  static bool Installed();

 private:
  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace platform::chat
