// quorrel-cloud: the game's cloud backend.
#include <iostream>
#include <mutex>
#include <string>

#include "server/cloud/api/CloudApi.h"
#include "server/cloud/api/Crypto.h"
#include "server/cloud/api/Passwords.h"
#include "server/cloud/http/HttpServer.h"
#include "server/cloud/main/ServerOptions.h"
#include "server/cloud/storage/Storage.h"

namespace {

// Pages through the stored events 1000 at a time, passing the last printed id back as the cursor.
// Only an empty page ends the loop: 2500 events take pages of 1000, 1000 and 500, then an empty
// fourth. Data goes to stdout and errors to stderr, so the output can be piped.
int ReadEvents(cloud::Storage& storage, std::int64_t after) {
  for (;;) {
    auto events = storage.ReadEvents(after, 1000);
    if (!events) {
      std::cerr << "quorrel-cloud: " << events.error().message << "\n";
      return 1;
    }
    if (events.value().empty()) return 0;
    for (const auto& event : events.value()) {
      std::cout << nlohmann::json{{"id", event.id}, {"at", event.atMs}, {"uid", event.uid}, {"name", event.name},
                                  {"count", event.count}}.dump()
                << "\n";
      after = event.id;
    }
  }
}

// Reads one line from stdin as the password and prints the new uid alone on stdout, for scripts to
// capture. An e-mail already in use fails in storage on the unique column.
int CreateAccount(cloud::Storage& storage, const cloud::ServerOptions& options) {
  std::string password;
  std::getline(std::cin, password);
  // Bytes are counted, not characters, and getline has already dropped the line break. End of
  // input leaves the string empty and is refused here too.
  if (password.size() < 6 || password.size() > 128) {
    std::cerr << "quorrel-cloud: the password must have 6 to 128 bytes\n";
    return 2;
  }
  auto hash = cloud::HashPassword(password, options.settings.passwordCost);
  if (!hash) {
    std::cerr << "quorrel-cloud: " << hash.error().message << "\n";
    return 1;
  }
  const cloud::Account account{.uid = cloud::RandomLowerAlnum(20),
                               .email = options.createAccountEmail,
                               .passwordHash = hash.value(),
                               .createdAtMs = options.settings.nowMs()};
  if (auto made = storage.CreateAccount(account); !made) {
    std::cerr << "quorrel-cloud: cannot create the account: " << made.error().message << "\n";
    return 1;
  }
  std::cout << account.uid << "\n";
  return 0;
}

// Resolves both logins of a pair before it stores anything for that pair. A failure leaves the
// earlier pairs in place, and the command can be repeated because storage ignores a friendship it
// already has.
int AddSocialFriendships(cloud::Storage& storage, const cloud::ServerOptions& options) {
  for (const auto& [first, second] : options.socialFriendships) {
    std::string socialIds[2];
    for (int k = 0; k < 2; ++k) {
      const std::string& login = k == 0 ? first : second;
      auto user = storage.FindStandInUser("social", login);
      if (!user) {
        std::cerr << "quorrel-cloud: " << user.error().message << "\n";
        return 1;
      }
      if (!user.value()) {
        std::cerr << "quorrel-cloud: the social network has no user " << login << " (made at its first login)\n";
        return 1;
      }
      socialIds[k] = user.value()->externalId;
    }
    if (auto added = storage.AddSocialFriendship(socialIds[0], socialIds[1]); !added) {
      std::cerr << "quorrel-cloud: cannot add the friendship: " << added.error().message << "\n";
      return 1;
    }
    std::cout << first << " " << socialIds[0] << " and " << second << " " << socialIds[1] << " are friends\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = cloud::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "quorrel-cloud: " << options.error().message << "\n" << cloud::kServerUsage;
    return 2;
  }
  if (options.value().help) {
    std::cout << cloud::kServerUsage;
    return 0;
  }
  auto storage = cloud::OpenStorage(options.value().database);
  if (!storage) {
    std::cerr << "quorrel-cloud: " << storage.error().message << "\n";
    return 1;
  }
  // At most one operator command runs, in this order, and the server does not start after it.
  if (options.value().readEvents) return ReadEvents(*storage.value(), options.value().eventsAfter);
  if (!options.value().createAccountEmail.empty()) return CreateAccount(*storage.value(), options.value());
  if (!options.value().socialFriendships.empty()) return AddSocialFriendships(*storage.value(), options.value());

  // Declared before the server, whose callback refers to log and through it to the mutex, so both
  // outlive the server.
  std::mutex logMutex;
  auto log = [&logMutex](std::string_view line) {
    std::lock_guard lock(logMutex);
    std::cerr << line << "\n";
  };
  cloud::HttpServer server(options.value().http, [&log](const std::string& line) { log(line); });
  auto port = server.Listen();
  if (!port) {
    std::cerr << "quorrel-cloud: " << port.error().message << "\n";
    return 1;
  }
  // Uses the port that Listen returned, so the default public URL can only be filled in after
  // listening has begun.
  const std::string address = "http://" + options.value().http.host + ":" + std::to_string(port.value());
  cloud::ServerSettings settings = options.value().settings;
  if (settings.publicUrl.empty()) settings.publicUrl = address;
  cloud::CloudApi api(settings, storage.value(), log);
  // std::endl flushes, so a parent process reading a pipe sees the line before Run takes over.
  std::cout << "quorrel-cloud listening on " << address << std::endl;
  server.Run(api);
  return 0;
}
