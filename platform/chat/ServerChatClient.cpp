/*
 * Turns HOST:PORT text into a checked address for a chat server client. Parsing splits off the
 * port, validates it, then checks the host's characters without looking the name up. The client
 * factory takes such an address and answers with an error that names it.
 */
#include "platform/chat/ServerChatClient.h"

#include <algorithm>
#include <charconv>

namespace platform::chat {

engine::Result<ServerAddress> ParseServerAddress(std::string_view text) {
  // The last colon is used because an IPv6 host has its own: "[::1]:80" gives "[::1]" and 80.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return engine::Error{"the server address needs the form HOST:PORT"};
  std::string_view host = text.substr(0, colon);
  const std::string_view portText = text.substr(colon + 1);
  int port = 0;
  const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // Comparing end with the text's end refuses trailing characters, as in "80x".
  if (portText.empty() || error != std::errc{} || end != portText.data() + portText.size() || port < 1 || port > 65535) {
    return engine::Error{"the server port must be a number from 1 to 65535"};
  }
  const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
  if (bracketed) host = host.substr(1, host.size() - 2);
  const bool usable = host.size() <= 253 && std::all_of(host.begin(), host.end(), [bracketed](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           (bracketed && c == ':');
  });
  if (!usable || host.empty()) return engine::Error{"the server host is not a usable name or address"};
  return ServerAddress{std::string(host), port};
}

engine::Result<std::unique_ptr<ChatClient>> NewServerChatClient(const ServerAddress& address) {
  return engine::Error{"this build has no client for the chat server at " + address.host + ":" +
                       std::to_string(address.port) + " yet"};
}

}  // namespace platform::chat
