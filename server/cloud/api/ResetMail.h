#pragma once
// The password-reset mail: over SMTP when a server is set, otherwise a file in the outbox folder
// (readable by its owner only, since the link in it resets a password).
#include <string>

#include "engine/core/Result.h"
#include "server/cloud/api/ServerSettings.h"

namespace cloud {

engine::Status SendResetMail(const ServerSettings& settings, const std::string& to, const std::string& link);

}  // namespace cloud
