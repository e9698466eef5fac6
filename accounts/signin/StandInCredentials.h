#pragma once
// The sign-in stand-ins ask the player for a login of their own (a name and a password) in a small
// in-game screen, where the real networks show theirs. A prompt answers once: the credentials, or
// none when the player backed out.
#include <functional>
#include <optional>
#include <string>

namespace quorrel {

struct StandInCredentials {
  std::string login;
  std::string password;
};

using StandInAnswer = std::function<void(std::optional<StandInCredentials>)>;
// title: whose login it is ("SOCIAL LOGIN", "PLATFORM SIGN-IN").
using StandInPrompt = std::function<void(const std::string& title, StandInAnswer answer)>;

}  // namespace quorrel
