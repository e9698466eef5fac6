/*
 * Splits a server address text into host and port without resolving any name, and tells whether a
 * host is the local machine. Parsing separates the port by bracket or colon first, then checks the
 * host's characters, then the port's value, and returns an Error at the first check that fails.
 */
#include "platform/chat/xmpp/ServerAddress.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>

namespace platform::chat {

namespace {

bool UsableHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':';
  });
}

}  // namespace

engine::Result<ServerAddress> ParseServerAddress(std::string_view text) {
  ServerAddress address;
  std::string_view host = text;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return engine::Error{"unusable server address"};
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return engine::Error{"unusable server address"};
      port = rest.substr(1);
    }
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    // Several colons without brackets are ambiguous: in "::1:5222" the last group could be a port
    // or part of the address, so the text is refused.
    if (text.find(':') != colon) return engine::Error{"a v6 server address needs brackets"};
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) return engine::Error{"unusable server port"};
  }
  if (!UsableHost(host)) return engine::Error{"unusable server host"};
  address.host = std::string(host);
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The end check refuses trailing text: "52x" yields 52 but stops before the x. A minus sign
    // fails too, because the type is unsigned.
    if (error != std::errc{} || end != port.data() + port.size() || value == 0 || value > 65535) {
      return engine::Error{"unusable server port"};
    }
    address.port = static_cast<std::uint16_t>(value);
  }
  return address;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost") return true;
  const std::string text(host);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace platform::chat
