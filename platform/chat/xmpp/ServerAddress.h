#pragma once
// A chat server's address as a region names it: "host:port", "[v6 address]:port" or just "host"
// (the standard client port).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace platform::chat {

struct ServerAddress {
  std::string host;
  std::uint16_t port = 5222;
};

engine::Result<ServerAddress> ParseServerAddress(std::string_view text);

// Whether the host is this machine's loopback interface (127.0.0.0/8, ::1, "localhost"), the only
// place where a connection without TLS is allowed.
bool IsLoopbackHost(std::string_view host);

}  // namespace platform::chat
