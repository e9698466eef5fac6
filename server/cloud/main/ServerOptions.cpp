/*
 * Turns the command line into a ServerOptions, or into an error that names the option or file at
 * fault. The arguments are walked once as pairs of name and value, apart from two flags that stand
 * alone, and a repeated option overwrites its earlier value. The configuration and key files are
 * read while parsing, so an unreadable one fails here. A new option needs a branch in the loop and
 * a line in the usage text.
 */
#include "server/cloud/main/ServerOptions.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "server/cloud/api/RequestChecks.h"

namespace cloud {

// The defaults quoted here are only text; a default changed in the options has to be changed here
// as well.
const char* const kServerUsage = R"(quorrel-cloud --listen HOST:PORT --database sqlite:PATH|postgresql:CONNINFO [options]
  --public-url URL             how mails and short links address this server (default http://HOST:PORT)
  --admin-email EMAIL          the administrator's sign-in e-mail
  --outbox DIR                 where reset mails are written when no SMTP server is set
  --smtp HOST:PORT             send reset mails through this SMTP relay
  --mail-from ADDRESS          sender of the reset mails
  --config-file FILE           remote configuration values (a JSON object) over the defaults,
                               read again at every fetch
  --content-dir DIR            files served as /v1/content/NAME (the more-games list, its logos)
  --chat-key-file FILE         the key that signs chat login tokens
  --deep-link-prefix URL       long links must start with it (default the public URL)
  --password-memory-kib N      argon2id memory per hash (default 19456)
  --password-passes N          argon2id passes (default 2)
  --attempts-per-account N     sign-in attempts per e-mail per 15 minutes (default 10)
  --attempts-per-address N     attempts per address per 15 minutes (default 100)
  --workers N                  handler threads (default 8)
  --waiting-wins N             wins one leaderboard may hold waiting for its commit (default 2000)
operator commands (with --database):
  --read-events [--after ID]   print the stored usage events, one JSON object a line
  --create-account EMAIL       make an e-mail account; the password is read from stdin
)";

namespace {

// The whole text has to be the number: "80x" stops at the 'x' and fails, as do an empty text and a
// value too large for the type, such as 70000 for a 16-bit port. The value may have been written
// even when the result is false.
template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

// A key file holds the key alone; a trailing line break is not part of it.
engine::Result<std::string> ReadKeyFile(const std::string& file) {
  auto text = engine::ReadWholeFile(file);
  if (!text) return engine::Error{"cannot read the key file " + file};
  std::string key = text.value();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  // Measured after the line breaks are gone, so 15 characters and a newline are refused.
  if (key.size() < 16) return engine::Error{"the key in " + file + " is shorter than 16 bytes"};
  return key;
}

}  // namespace

engine::Result<ServerOptions> ParseServerOptions(const std::vector<std::string>& arguments) {
  ServerOptions options;
  std::string publicUrl;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--help") {
      // Parsing goes on after the flag, so a mistake in another option is still reported instead
      // of the help.
      options.help = true;
      continue;
    }
    if (name == "--read-events") {
      options.readEvents = true;
      continue;
    }
    // Checked before the name is looked up, so an unknown option in last place is reported as
    // needing a value.
    if (i + 1 >= arguments.size()) return engine::Error{name + " needs a value"};
    // Taken as it stands, even if it looks like an option: "--outbox --help" names a directory
    // "--help".
    const std::string& value = arguments[++i];
    bool valid = true;
    if (name == "--listen") {
      // Split at the last colon, because an IPv6 host has colons of its own: "::1:8080" gives the
      // host "::1" and port 8080.
      const std::size_t colon = value.rfind(':');
      valid = colon != std::string::npos && ParseNumber(value.substr(colon + 1), options.http.port);
      options.http.host = value.substr(0, colon);
    } else if (name == "--database") {
      options.database = value;
    } else if (name == "--public-url") {
      publicUrl = value;
    } else if (name == "--admin-email") {
      options.settings.adminEmail = NormalisedEmail(value);
      // An empty result from NormalisedEmail counts as an address that was refused.
      valid = !options.settings.adminEmail.empty();
    } else if (name == "--outbox") {
      options.settings.outboxDir = value;
    } else if (name == "--smtp") {
      options.settings.smtpServer = value;
    } else if (name == "--mail-from") {
      options.settings.mailFrom = value;
    } else if (name == "--config-file") {
      auto text = engine::ReadWholeFile(value);
      if (!text) return engine::Error{"cannot read the configuration file " + value};
      // With exceptions turned off, malformed text gives a discarded value, which is not an
      // object, so the check below catches both bad JSON and JSON of another kind.
      options.settings.remoteConfig = nlohmann::json::parse(text.value(), nullptr, false);
      if (!options.settings.remoteConfig.is_object()) return engine::Error{value + " is not a JSON object"};
      options.settings.remoteConfigFile = value;
    } else if (name == "--content-dir") {
      options.settings.contentDir = value;
      // A path that does not exist is not a directory either, so it is refused here.
      valid = std::filesystem::is_directory(options.settings.contentDir);
    } else if (name == "--chat-key-file") {
      auto key = ReadKeyFile(value);
      if (!key) return key.error();
      options.settings.chatKey = key.value();
    } else if (name == "--deep-link-prefix") {
      options.settings.deepLinkPrefix = value;
    } else if (name == "--password-memory-kib") {
      std::size_t kib = 0;
      // Argon2 itself needs at least 8 KiB for each lane.
      valid = ParseNumber(value, kib) && kib >= 8;
      // The option counts KiB and the setting bytes: 19456 becomes 19922944.
      options.settings.passwordCost.memoryBytes = kib * 1024;
    } else if (name == "--password-passes") {
      valid = ParseNumber(value, options.settings.passwordCost.passes) && options.settings.passwordCost.passes >= 1;
    } else if (name == "--attempts-per-account") {
      valid = ParseNumber(value, options.settings.signInAttemptsPerAccount);
    } else if (name == "--attempts-per-address") {
      valid = ParseNumber(value, options.settings.signInAttemptsPerAddress);
    } else if (name == "--workers") {
      // The handlers run only on these threads, so at least one is needed.
      valid = ParseNumber(value, options.http.workers) && options.http.workers >= 1;
    } else if (name == "--waiting-wins") {
      // With a limit of 0 a board's queue would count as full while empty, and each win would be
      // answered as busy.
      valid = ParseNumber(value, options.settings.waitingWinsPerBoard) && options.settings.waitingWinsPerBoard >= 1;
    } else if (name == "--after") {
      valid = ParseNumber(value, options.eventsAfter);
    } else if (name == "--create-account") {
      options.createAccountEmail = NormalisedEmail(value);
      valid = !options.createAccountEmail.empty();
    } else {
      return engine::Error{"unknown option " + name};
    }
    // The one place where a branch's verdict is turned into an error; values already stored are
    // dropped with the options.
    if (!valid) return engine::Error{"invalid value for " + name + ": " + value};
  }
  // Comes before the database check, so that --help works alone.
  if (options.help) return options;
  if (options.database.empty()) return engine::Error{"--database is required"};
  options.settings.publicUrl = publicUrl;  // empty: the address it listens on
  return options;
}

}  // namespace cloud
