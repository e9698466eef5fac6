#pragma once
// quorrel-cloud's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "server/cloud/api/ServerSettings.h"
#include "server/cloud/http/HttpServer.h"

namespace cloud {

struct ServerOptions {
  HttpServerOptions http;
  std::string database;
  ServerSettings settings;
  // Operator commands instead of serving:
  bool readEvents = false;  // print the stored usage events, one JSON object a line
  std::int64_t eventsAfter = 0;
  std::string createAccountEmail;  // make an e-mail account (the administrator's), password on stdin
  // make social-network stand-in users friends of each other, each pair by their logins
  std::vector<std::pair<std::string, std::string>> socialFriendships;
  bool help = false;
};

engine::Result<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments);
extern const char* const kServerUsage;

}  // namespace cloud
