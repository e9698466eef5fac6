#pragma once
// What an operator sets for one quorrel-cloud (command line or the game's embedded backend).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/cloud/api/Passwords.h"

namespace cloud {

struct ServerSettings {
  std::string publicUrl = "http://127.0.0.1:8080";  // how mails and short links address this server
  std::string adminEmail;                           // the administrator's sign-in e-mail; empty: none
  std::filesystem::path outboxDir;                  // reset mails go here when no SMTP server is set
  std::string smtpServer;                           // HOST:PORT; empty: the outbox
  std::string mailFrom = "no-reply@localhost";
  nlohmann::json remoteConfig = nlohmann::json::object();  // the operator's values over the defaults
  // Read again at every fetch, so an edit applies without a restart; when it cannot be read the
  // values above stand.
  std::filesystem::path remoteConfigFile;
  std::filesystem::path contentDir;  // files served under /v1/content/ (the more-games list, logos)
  std::string chatKey;            // signs chat login tokens; empty: no chat tokens
  std::string deepLinkPrefix;     // long links must start with it; empty: the public URL
  PasswordCost passwordCost;
  int signInAttemptsPerAccount = 10;
  int signInAttemptsPerAddress = 100;
  std::int64_t attemptWindowMs = 15 * 60 * 1000;
  std::int64_t accessTokenMs = 60 * 60 * 1000;
  std::int64_t refreshTokenMs = std::int64_t{30} * 24 * 60 * 60 * 1000;
  std::int64_t resetTokenMs = 60 * 60 * 1000;
  std::int64_t chatTokenSeconds = 60 * 60;
  std::int64_t longestListenMs = 30 * 1000;
  std::size_t waitingWinsPerBoard = 2000;  // more wins waiting for one board's commit: 503
  std::function<std::int64_t()> nowMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
};

}  // namespace cloud
