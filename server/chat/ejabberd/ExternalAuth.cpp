// The ejabberd nodes' login check: ejabberd's external-auth protocol on standard input and
// output (each request and answer a 2-byte big-endian length and its bytes). "auth:USER:HOST:
// TOKEN" is true when the token opens exactly USER now; "isuser" is true for every usable user id
// (accounts are not stored); whatever changes accounts is refused.
//
//   quorrel_chat_extauth KEYFILE
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chat/ChatToken.h"
#include "platform/chat/SelfHostedTokenSource.h"

namespace {

bool ReadRequest(std::string& request) {
  unsigned char header[2];
  if (std::fread(header, 1, 2, stdin) != 2) return false;
  const std::size_t size = (static_cast<std::size_t>(header[0]) << 8) | header[1];
  request.resize(size);
  return size == 0 || std::fread(request.data(), 1, size, stdin) == size;
}

void Answer(bool yes) {
  const unsigned char reply[4] = {0, 2, 0, static_cast<unsigned char>(yes ? 1 : 0)};
  std::fwrite(reply, 1, sizeof reply, stdout);
  std::fflush(stdout);
}

// The request's fields; the last one keeps any further ':' (a token has none, but who knows).
std::vector<std::string_view> Fields(std::string_view request, std::size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const std::size_t colon = request.find(':');
    if (colon == std::string_view::npos) break;
    fields.push_back(request.substr(0, colon));
    request = request.substr(colon + 1);
  }
  fields.push_back(request);
  return fields;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s KEYFILE\n", argv[0]);
    return 2;
  }
  const auto key = platform::chat::LoadTokenKey(argv[1]);
  if (!key) std::fprintf(stderr, "quorrel_chat_extauth: %s: every login is refused\n", key.error().message.c_str());
  for (std::string request; ReadRequest(request);) {
    const auto fields = Fields(request, 4);
    if (fields[0] == "auth" && fields.size() == 4) {
      Answer(key && platform::chat::ChatTokenIsValid(key.value(), fields[1], fields[3], std::time(nullptr)));
    } else if (fields[0] == "isuser" && fields.size() >= 2) {
      Answer(platform::chat::IsChatUserId(fields[1]));
    } else {
      Answer(false);
    }
  }
  return 0;
}
