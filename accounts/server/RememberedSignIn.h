#pragma once
// A sign-in kept across runs: the account id and its refresh token in a file of their own in the
// data directory (owner-only, outside the preferences, which sign-out and cloud data wipe). The
// next run restores it without a network round trip; the first request then renews the access
// token, and a token the server no longer honours ends the sign-in.
#include <filesystem>
#include <optional>

#include "platform/cloud/CloudClient.h"

namespace quorrel {

inline constexpr const char* kRememberedSignInFile = "CloudSignIn.json";

std::optional<platform::cloud::CloudSession> LoadRememberedSignIn(const std::filesystem::path& dataDir);
// None forgets the sign-in.
void RememberSignIn(const std::filesystem::path& dataDir, const std::optional<platform::cloud::CloudSession>& session);

}  // namespace quorrel
