/*
 * Prepares everything one server needs for a test, starts it and talks to it. The constructor
 * picks the database, writes the key and configuration files into the temporary directory and
 * builds an argument list, which is kept so that StartProcess and Restart can run further
 * processes on the same data. Requests go through Call to the current process, and the sign-in
 * helpers turn its answers into a Session or throw. The administrator's account and social
 * friendships are made without HTTP, by running the server binary as a command on the same
 * database.
 */
#include "server/cloud/testing/CloudTestServer.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <sys/wait.h>

#include "server/cloud/testing/PostgresCluster.h"

namespace cloud::testing {

namespace {

// Throws on anything but a 200 with a JSON object, so a failed sign-in stops the test here and
// shows the server's answer. A missing key throws too, from at().
Session SessionOf(const HttpAnswer& answer) {
  const auto json = answer.Json();
  if (answer.status != 200 || !json.is_object()) throw std::runtime_error("sign-in failed: " + answer.body);
  return {json.at("uid"), json.at("idToken"), json.at("refreshToken")};
}

}  // namespace

std::string EngineName(Engine engine) { return engine == Engine::Sqlite ? "Sqlite" : "Postgres"; }

// SQLite needs nothing from the machine. For Postgres the first call starts the shared cluster,
// and later calls get the stored outcome.
std::optional<std::string> CloudTestServer::Unavailable(Engine engine) {
  if (engine == Engine::Sqlite) return std::nullopt;
  std::string why;
  if (!PostgresCluster::Shared(&why)) return why;
  return std::nullopt;
}

// For Postgres, check Unavailable first: the result of Shared() is dereferenced here, and it is
// null when the cluster did not start.
CloudTestServer::CloudTestServer(Engine engine, std::vector<std::string> extraArguments, bool smallPasswordCost) {
  databaseUrl_ = engine == Engine::Sqlite ? "sqlite:" + (dir_.Path() / "cloud.sqlite").string()
                                          : "postgresql:" + PostgresCluster::Shared()->NewDatabase();
  // Each temporary stream closes at the end of its statement, so both files are complete before
  // the process starts.
  std::ofstream(dir_.Path() / "chat.key") << kChatKey << "\n";
  std::ofstream(dir_.Path() / "config.json") << R"({"Version": "1.2.0"})";
  // A small password cost keeps tests quick under the sanitizers; one test checks the default.
  arguments_ = {"--database",      databaseUrl_,
                "--outbox",        Outbox().string(),
                "--admin-email",   kAdminEmail,
                "--chat-key-file", (dir_.Path() / "chat.key").string(),
                "--config-file",   (dir_.Path() / "config.json").string(),
                "--attempts-per-account", "5",
                "--workers", "4"};
  if (smallPasswordCost) arguments_.insert(arguments_.end(), {"--password-memory-kib", "64", "--password-passes", "1"});
  arguments_.insert(arguments_.end(), extraArguments.begin(), extraArguments.end());
  process_ = StartProcess();
}

std::unique_ptr<ServerProcess> CloudTestServer::StartProcess(std::uint16_t port) const {
  return std::make_unique<ServerProcess>(arguments_, dir_.Path() / "server.log", port);
}

void CloudTestServer::Restart() {
  // The port is read while the process object still exists, and the old process must be gone
  // before a new one can listen on the same port.
  const std::uint16_t port = process_->Port();
  process_.reset();
  process_ = StartProcess(port);
}

HttpAnswer CloudTestServer::Call(const std::string& method, const std::string& path, const nlohmann::json& body,
                                 const std::string& token) const {
  // A null body is sent as no text at all, not as the word null.
  return HttpCall(method, Url(path), body.is_null() ? "" : body.dump(), token);
}

Session CloudTestServer::Anonymous() const { return SessionOf(Call("POST", "/v1/auth/anonymous")); }

Session CloudTestServer::SignUp(const std::string& email, const std::string& password) const {
  return SessionOf(Call("POST", "/v1/auth/signup", {{"email", email}, {"password", password}}));
}

Session CloudTestServer::Administrator() const {
  const std::string password = "admin-secret";
  const auto input = dir_.Path() / "admin-password";
  std::ofstream(input) << password << "\n";
  // The single quotes keep a PostgreSQL conninfo, which contains spaces, in one argument.
  const std::string command = ServerProcess::Binary().string() + " --database '" + databaseUrl_ +
                              "' --password-memory-kib 64 --password-passes 1 --create-account '" + kAdminEmail +
                              "' < '" + input.string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("the administrator's account was not made");
  return SessionOf(Call("POST", "/v1/auth/signin", {{"email", kAdminEmail}, {"password", password}}));
}

nlohmann::json CloudTestServer::SocialLogin(const std::string& login, const std::string& password) const {
  const HttpAnswer answer = Call("POST", "/standin/social/login", {{"login", login}, {"password", password}});
  if (answer.status != 200) throw std::runtime_error("the social login failed: " + answer.body);
  return answer.Json();
}

int CloudTestServer::BefriendSocialUsers(const std::string& loginA, const std::string& loginB) const {
  const std::string command = ServerProcess::Binary().string() + " --database '" + databaseUrl_ +
                              "' --social-friends '" + loginA + "," + loginB + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  // Only a normal exit has a status to hand back; any other outcome gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace cloud::testing
