/*
 * Keeps one cloud session on disk as a small JSON object and rebuilds it on the next start. Saving
 * either replaces the file or, when there is nothing worth keeping, deletes it. Loading gives back
 * a session only when the file parses within its limits and the id and token pass their checks;
 * otherwise the caller gets none, as if nobody had signed in.
 */
#include "accounts/server/RememberedSignIn.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/JsonLimits.h"

namespace quorrel {

namespace {

// Accepts 1 to 64 letters or digits, so "ab12" passes and "ab-12" fails at the dash. The cast
// matters because isalnum is undefined for negative char values.
bool IsAccountId(const std::string& text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::optional<platform::cloud::CloudSession> LoadRememberedSignIn(const std::filesystem::path& dataDir) {
  const auto file = dataDir / kRememberedSignInFile;
  if (!std::filesystem::exists(file)) return std::nullopt;
  auto text = engine::ReadWholeFile(file);
  if (!text) return std::nullopt;
  auto parsed = engine::ParseBoundedJson(text.value(), engine::kStoredJsonLimits);
  if (!parsed || !parsed.value().is_object()) {
    engine::DeviceLog().Warning("The remembered sign-in is unreadable; signing in again is needed");
    return std::nullopt;
  }
  const auto& stored = parsed.value();
  platform::cloud::CloudSession session;
  session.uid = stored.value("uid", "");
  session.refreshToken = stored.value("refreshToken", "");
  if (const auto providers = stored.find("providers"); providers != stored.end() && providers->is_array()) {
    for (const auto& provider : *providers) {
      // Entries that aren't strings are skipped, and a missing list leaves providers empty;
      // neither rejects the sign-in.
      if (provider.is_string()) session.providers.push_back(provider);
    }
  }
  // A key missing from the file was read as "" above and is turned away here. A token of 256
  // characters passes, 257 doesn't.
  if (!IsAccountId(session.uid) || session.refreshToken.empty() || session.refreshToken.size() > 256) {
    return std::nullopt;
  }
  return session;
}

void RememberSignIn(const std::filesystem::path& dataDir, const std::optional<platform::cloud::CloudSession>& session) {
  const auto file = dataDir / kRememberedSignInFile;
  if (!session || session->refreshToken.empty()) {
    std::error_code ignored;
    // The error_code overload doesn't throw, and a file that is already gone is no error.
    std::filesystem::remove(file, ignored);
    return;
  }
  const nlohmann::json stored = {
      {"uid", session->uid}, {"refreshToken", session->refreshToken}, {"providers", session->providers}};
  if (auto written = engine::WriteFileAtomically(file, stored.dump()); !written) {
    engine::DeviceLog().Error("The sign-in could not be remembered: " + written.error().message);
  }
}

}  // namespace quorrel
