#pragma once
// A quorrel-cloud for one test: its own database (a SQLite file, or a fresh database on the
// binary's private PostgreSQL cluster), key and configuration files, and the process itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/cloud/testing/HttpCall.h"
#include "server/cloud/testing/ServerProcess.h"
#include "server/cloud/testing/TempDir.h"

namespace cloud::testing {

enum class Engine { Sqlite, Postgres };
std::string EngineName(Engine engine);

inline constexpr const char* kAdminEmail = "admin@quorrel.test";
inline constexpr const char* kChatKey = "chat-key-for-tests-0123456789";

struct Session {
  std::string uid;
  std::string idToken;
  std::string refreshToken;
};

class CloudTestServer {
 public:
  // Why this engine cannot run here, or nullopt.
  static std::optional<std::string> Unavailable(Engine engine);

  // smallPasswordCost: argon2id at 64 KiB and one pass instead of the default 19 MiB and two.
  explicit CloudTestServer(Engine engine, std::vector<std::string> extraArguments = {}, bool smallPasswordCost = true);

  const std::filesystem::path& Dir() const { return dir_.Path(); }
  std::filesystem::path Outbox() const { return dir_.Path() / "outbox"; }
  const std::string& DatabaseUrl() const { return databaseUrl_; }
  ServerProcess& Process() { return *process_; }
  std::string Url(const std::string& path) const { return process_->BaseUrl() + path; }

  HttpAnswer Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                  const std::string& token = "") const;
  Session Anonymous() const;
  Session SignUp(const std::string& email, const std::string& password) const;
  // The administrator's account (kAdminEmail), made with the operator's command, signed in.
  Session Administrator() const;
  // The social network stand-in's user of this login (made with its password on first use):
  // {"accessToken", "userId", "permissions"}.
  nlohmann::json SocialLogin(const std::string& login, const std::string& password = "network-password") const;
  // Makes the two social stand-in users friends, with the operator's command; its exit status.
  int BefriendSocialUsers(const std::string& loginA, const std::string& loginB) const;

  // Another process on the same database (on port 0: a free one).
  std::unique_ptr<ServerProcess> StartProcess(std::uint16_t port = 0) const;
  // This one started again on its port, after a kill or not.
  void Restart();

 private:
  TempDir dir_;
  std::string databaseUrl_;
  std::vector<std::string> arguments_;
  std::unique_ptr<ServerProcess> process_;
};

}  // namespace cloud::testing
