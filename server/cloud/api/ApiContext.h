#pragma once
// What every handler shares: the settings, the storage, the listeners' wake-ups, and the caller.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "server/cloud/api/ApiMessage.h"
#include "server/cloud/api/ChangeHub.h"
#include "server/cloud/api/ServerSettings.h"
#include "server/cloud/storage/Storage.h"

namespace cloud {

struct Caller {
  Account account;
  std::string sessionId;
  bool admin = false;
};

// A failed step of a handler: the answer to give.
struct Refusal {
  int status;
  std::string code;
  ApiResponse Response() const { return ApiResponse::Fail(status, code); }
};

template <class T>
using Checked = std::variant<T, Refusal>;

class ApiContext {
 public:
  using DiagnosticLog = std::function<void(std::string_view line)>;
  ApiContext(ServerSettings settings, std::shared_ptr<Storage> storage, DiagnosticLog log);
  ApiContext(const ApiContext&) = delete;
  ApiContext& operator=(const ApiContext&) = delete;
  ~ApiContext();

  const ServerSettings& Settings() const { return settings_; }
  Storage& Store() { return *storage_; }
  ChangeHub& Changes() { return changes_; }
  std::int64_t NowMs() const { return settings_.nowMs(); }

  // The caller of a request with a bearer token; 401 when the token is missing, unknown or expired.
  Checked<Caller> Authenticate(const ApiRequest& request);
  // As Authenticate, but a request without any Authorization header is a guest (nullopt).
  Checked<std::optional<Caller>> AuthenticateIfGiven(const ApiRequest& request);

  // A new session for the account: the sign-in answer.
  Checked<nlohmann::json> IssueSession(const Account& account, bool isNewUser);
  // Counts one attempt; a refusal once the key went over its limit in the current window.
  std::optional<Refusal> Limit(const std::string& key, int limit);

  // A storage failure: logged with its detail, answered as a bare 500.
  Refusal Internal(std::string_view what, const engine::Error& error);
  void LogDiagnostic(std::string_view line) const;

  // The stand-ins' signing key and a password hash to compare against when an account is unknown.
  const std::string& PlatformKey();
  const std::string& DummyPasswordHash() const { return dummyHash_; }

 private:
  ServerSettings settings_;
  std::shared_ptr<Storage> storage_;
  DiagnosticLog log_;
  ChangeHub changes_;
  std::string dummyHash_;
  std::mutex keyMutex_;
  std::string platformKey_;
};

nlohmann::json ProvidersOf(const Account& account);

}  // namespace cloud
