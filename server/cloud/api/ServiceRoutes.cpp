// Remote configuration, the clock, invitation links, push registration, usage events, chat tokens.
#include <algorithm>
#include <cctype>

#include "common/AnalyticsController.h"
#include "common/RemoteConfigKeys.h"
#include "engine/core/AtomicFile.h"
#include "server/cloud/api/Crypto.h"
#include "server/cloud/api/RequestChecks.h"
#include "server/cloud/api/Routes.h"

namespace cloud {

namespace {

constexpr std::size_t kMaxEventsPerBatch = 500;
constexpr std::size_t kMaxLinkBytes = 2048;
constexpr std::size_t kLinkCodeLength = 20;
constexpr std::size_t kMaxContentNameLength = 100;
constexpr std::uintmax_t kMaxContentBytes = 4 * 1024 * 1024;
constexpr std::size_t kKeptPushMessages = 20;
constexpr std::size_t kMaxPushDataBytes = 4096;
constexpr int kPushWriteAttempts = 5;

// The base of each configuration answer: a key the operator leaves out, or sets to a refused
// value, keeps the value given here.
nlohmann::json DefaultConfig() {
  return {{"Version", "1.2.0"}, {"ForceUpdate", false}, {"MaxLeaderboardPlayers", 50}, {"DefaultGameMode", 0}};
}

bool IsPrintableAscii(std::string_view text) {
  // Space and control characters fail the first test. Bytes from 0x80 up fail one of the two,
  // whether char is signed or not. Empty text passes, so a caller that needs content must test for
  // it.
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// The operator's values as the file holds them now; the values read at start when it cannot be read.
nlohmann::json OperatorConfig(ApiContext& context) {
  const std::filesystem::path& file = context.Settings().remoteConfigFile;
  std::error_code missing;
  // The error_code overload does not throw; a path that cannot be examined counts as absent, and
  // the start values apply without a log entry.
  if (file.empty() || !std::filesystem::exists(file, missing)) return context.Settings().remoteConfig;
  auto text = engine::ReadWholeFile(file);
  // Parsing without exceptions yields a discarded value for malformed text. That, an unreadable
  // file and valid JSON of another type such as an array all fail the is_object test below.
  nlohmann::json values = text ? nlohmann::json::parse(text.value(), nullptr, false) : nlohmann::json();
  // The file replaces the values read at start as a whole; the two are not merged.
  if (values.is_object()) return values;
  context.LogDiagnostic("config: " + file.string() + " is unreadable or not a JSON object; the values read at start apply");
  return context.Settings().remoteConfig;
}

ApiResponse Config(ApiContext& context) {
  nlohmann::json values = DefaultConfig();
  const nlohmann::json operatorValues = OperatorConfig(context);
  for (const auto& [key, value] : operatorValues.items()) {
    const quorrel::RemoteConfigKey* known = quorrel::FindRemoteConfigKey(key);
    // One bad entry is skipped and the rest still apply. If the operator's "MaxLeaderboardPlayers"
    // is refused, clients go on getting 50.
    if (!known || !quorrel::IsRemoteValueOfKind(value, known->kind)) {
      // Dumping the key as JSON quotes and escapes it, so control characters in it cannot break
      // the log line.
      context.LogDiagnostic("config: the value of " + nlohmann::json(key).dump() + " is not served (unknown key or wrong kind)");
      continue;
    }
    values[key] = value;
  }
  return ApiResponse::Json(200, {{"values", values}});
}

// One file of the operator's content directory, by a plain name (no folders, no hidden files).
ApiResponse Content(ApiContext& context, std::string_view name) {
  const std::filesystem::path& dir = context.Settings().contentDir;
  // With no slash allowed and no leading dot, the name cannot climb out of the directory: ".."
  // fails on its first character, while "a..b" is an ordinary name.
  const bool plainName = !name.empty() && name.size() <= kMaxContentNameLength && name.front() != '.' &&
                         std::all_of(name.begin(), name.end(), [](char c) {
                           // isalnum is undefined for negative values other than EOF, which a
                           // plain char may hold, hence the cast.
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
                         });
  if (dir.empty() || !plainName) return ApiResponse::Fail(404, "not_found");
  const std::filesystem::path file = dir / std::string(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return ApiResponse::Fail(404, "not_found");
  // A file of exactly 4 MiB still passes. On failure file_size returns the largest uintmax_t, so
  // the error ends in this 404 too.
  if (std::filesystem::file_size(file, error) > kMaxContentBytes || error) return ApiResponse::Fail(404, "not_found");
  auto bytes = engine::ReadWholeFile(file);
  if (!bytes) return context.Internal("content", bytes.error()).Response();
  ApiResponse response;
  response.file = std::move(bytes).value();
  const std::string extension = file.extension().string();
  // The comparison is case-sensitive: "logo.PNG" is served as application/octet-stream.
  response.contentType = extension == ".xml"    ? "application/xml"
                         : extension == ".png"  ? "image/png"
                         : extension == ".json" ? "application/json"
                                                : "application/octet-stream";
  return response;
}

ApiResponse CreateLink(ApiContext& context, const ApiRequest& request) {
  QUORREL_TAKE(body, RequestJson(request));
  auto longLink = TextField(body, "longLink", kMaxLinkBytes);
  if (!longLink || !IsPrintableAscii(longLink.value())) return ApiResponse::Fail(400, "invalid_request");
  // Only the game's own links are shortened, so the service redirects nobody elsewhere.
  const std::string& prefix =
      context.Settings().deepLinkPrefix.empty() ? context.Settings().publicUrl : context.Settings().deepLinkPrefix;
  if (!longLink.value().starts_with(prefix)) return ApiResponse::Fail(400, "foreign_link");
  // Comes after the checks of the link, so refused links do not count towards the limit of this
  // address.
  if (auto limited = context.Limit("links:" + request.peer, context.Settings().signInAttemptsPerAddress)) {
    return limited->Response();
  }
  const std::string code = RandomBase62(kLinkCodeLength);
  // Stored before the answer is built, so a code is handed out only once the store has accepted
  // it.
  if (auto stored = context.Store().StoreLink(code, longLink.value(), context.NowMs()); !stored) {
    return context.Internal("link", stored.error()).Response();
  }
  return ApiResponse::Json(200, {{"shortLink", context.Settings().publicUrl + "/l/" + code}, {"code", code}});
}

// Serves two routes with one lookup: /v1/links/{code} answers the long link as JSON, /l/{code}
// redirects to it with 302.
ApiResponse ResolveLink(ApiContext& context, std::string_view code, bool redirect) {
  if (!IsValidId(code)) return ApiResponse::Fail(404, "not_found");
  auto found = context.Store().FindLink(std::string(code));
  if (!found) return context.Internal("link", found.error()).Response();
  // A failed lookup is handled above; an empty result here means that the code is unknown.
  if (!found.value()) return ApiResponse::Fail(404, "not_found");
  if (!redirect) return ApiResponse::Json(200, {{"longLink", *found.value()}});
  ApiResponse response;
  response.status = 302;
  response.location = *found.value();
  return response;
}

ApiResponse RegisterPush(ApiContext& context, const ApiRequest& request) {
  // QUORREL_TAKE returns the refusal from this function, so the lines after it run only with a
  // valid caller, and the body is not read for anyone else.
  QUORREL_TAKE(caller, context.Authenticate(request));
  QUORREL_TAKE(body, RequestJson(request));
  auto token = TextField(body, "token", 4096);
  if (!token || token.value().empty() || !IsPrintableAscii(token.value())) return ApiResponse::Fail(400, "invalid_request");
  if (auto stored = context.Store().RegisterPush(token.value(), caller.account.uid, context.NowMs()); !stored) {
    return context.Internal("push", stored.error()).Response();
  }
  ApiResponse response = ApiResponse::Json(200, {{"registered", true}});
  response.uid = caller.account.uid;
  return response;
}

// The operator's message to one account: appended to its "push"/{uid} document, which the game
// listens to, keeping the last few; each message has the next number of the account's sequence.
ApiResponse SendPush(ApiContext& context, const ApiRequest& request) {
  QUORREL_TAKE(caller, context.Authenticate(request));
  if (!caller.admin) return ApiResponse::Fail(403, "forbidden");
  QUORREL_TAKE(body, RequestJson(request));
  auto uid = TextField(body, "uid", 64);
  auto from = TextField(body, "from", 64);
  const auto data = body.find("data");
  // The order matters: data is compared with end() before it is dereferenced. The size limit
  // applies to the serialized text of the object, not to its number of fields.
  if (!uid || !IsValidId(uid.value()) || !from || from.value().empty() || data == body.end() || !data->is_object() ||
      data->dump().size() > kMaxPushDataBytes) {
    return ApiResponse::Fail(400, "invalid_request");
  }
  const DocKey key{"push", uid.value()};
  // Reads the document, builds the next state and commits it only if the version is still the one
  // read. When another write came in between, the commit fails and the next round starts from a
  // fresh read, so no message or number is lost to the race.
  for (int attempt = 0; attempt < kPushWriteAttempts; ++attempt) {
    auto stored = context.Store().ReadDocument(key);
    if (!stored) return context.Internal("push", stored.error()).Response();
    const nlohmann::json& fields = stored.value().fields;
    // A document without a message list starts with an empty one.
    nlohmann::json messages = fields.contains("messages") && fields["messages"].is_array() ? fields["messages"] : nlohmann::json::array();
    // The number follows "last", not the length of the list, which stops growing at 20. With
    // "last" at 25 the next message is 26, although only 20 are kept.
    const std::int64_t number = fields.value("last", std::int64_t{0}) + 1;
    messages.push_back({{"n", number}, {"from", from.value()}, {"data", *data}, {"at", context.NowMs()}});
    // Each send adds one message, so removing the oldest one is enough: 20 become 21 and then 20
    // again.
    if (messages.size() > kKeptPushMessages) messages.erase(messages.begin());
    // The list and its last number go out in one write under one version condition, so they cannot
    // drift apart.
    const DocWrite write{.key = key, .fields = {{"messages", messages}, {"last", number}}, .ifVersion = stored.value().version};
    auto committed = context.Store().Commit({write}, kMaxBodyBytes);
    if (committed) {
      ApiResponse response = ApiResponse::Json(200, {{"n", number}});
      response.uid = caller.account.uid;
      return response;
    }
    // Only a lost race is worth another round; other store errors end the request at once.
    if (committed.error().message != kPreconditionFailed) return context.Internal("push", committed.error()).Response();
  }
  // Reached when all five rounds lost the race. Nothing has been written, so the sender may try
  // again.
  return ApiResponse::Fail(409, "busy");
}

ApiResponse Events(ApiContext& context, const ApiRequest& request) {
  // Signing in is optional here: without a caller the events are recorded under an empty uid.
  QUORREL_TAKE(caller, context.AuthenticateIfGiven(request));
  QUORREL_TAKE(body, RequestJson(request));
  const auto events = body.find("events");
  if (events == body.end() || !events->is_array() || events->size() > kMaxEventsPerBatch) {
    return ApiResponse::Fail(400, "invalid_request");
  }
  const std::string uid = caller ? caller->account.uid : "";
  // One clock reading for the whole batch, so events without a time of their own share the same
  // one.
  const std::int64_t now = context.NowMs();
  std::vector<EventRecord> records;
  for (const auto& event : *events) {
    // One bad event refuses the whole batch. Records are only gathered in this loop and stored
    // after it, so a refusal leaves nothing behind.
    if (!event.is_object()) return ApiResponse::Fail(400, "invalid_request");
    auto name = TextField(event, "name", 100);
    if (!name || !quorrel::AnalyticsController::IsValidEventName(name.value())) {
      return ApiResponse::Fail(400, "invalid_event");
    }
    std::int64_t at = now;
    if (const auto given = event.find("at"); given != event.end()) {
      if (!given->is_number_integer()) return ApiResponse::Fail(400, "invalid_event");
      // A time given by the client is taken as it is, without a comparison with the server's
      // clock.
      at = given->get<std::int64_t>();
    }
    records.push_back({.atMs = at, .uid = uid, .name = name.value()});
  }
  // The client's count of events it had to drop while offline.
  if (const auto dropped = body.find("dropped"); dropped != body.end()) {
    // Refuses negative numbers, fractions and strings. Zero is accepted but adds no record.
    if (!dropped->is_number_unsigned()) return ApiResponse::Fail(400, "invalid_request");
    if (dropped->get<std::int64_t>() > 0) {
      // One record carries the number in its count: 12 dropped events make one record with count
      // 12, not 12 records.
      records.push_back({.atMs = now, .uid = uid, .name = "EventsDropped", .count = dropped->get<std::int64_t>()});
    }
  }
  // A signed-in caller is limited by uid and an anonymous one by address, so players behind one
  // address do not share a limit once signed in. With the default setting of 100 the limit is
  // 1000.
  if (auto rate = context.Limit("events:" + (uid.empty() ? request.peer : uid), 10 * context.Settings().signInAttemptsPerAddress)) {
    return rate->Response();
  }
  if (auto stored = context.Store().AppendEvents(records); !stored) {
    return context.Internal("events", stored.error()).Response();
  }
  // The number includes the record for dropped events: 3 events and a dropped count of 2 answer 4.
  ApiResponse response = ApiResponse::Json(202, {{"accepted", records.size()}});
  response.uid = uid;
  return response;
}

// "qt1.<userId>.<expiry>.<hex HMAC-SHA256(key, "qt1.<userId>.<expiry>")>". The id asked for
// ("userId"; the caller's uid when none is named) must be the caller's uid or the social id linked
// to the caller's account: the chat id of a linked player is the social id, and the link is the
// server's own record, never the caller's word.
ApiResponse ChatToken(ApiContext& context, const ApiRequest& request) {
  QUORREL_TAKE(caller, context.Authenticate(request));
  QUORREL_TAKE(body, RequestJson(request));
  auto asked = TextField(body, "userId", 64, false);
  if (!asked) return ApiResponse::Fail(400, "invalid_request");
  const Account& account = caller.account;
  const std::string userId = asked.value().empty() ? account.uid : asked.value();
  // An account with no linked social id has an empty socialId, which must not count as a match,
  // hence the separate test.
  if (userId != account.uid && (account.socialId.empty() || userId != account.socialId)) {
    return ApiResponse::Fail(403, "forbidden");
  }
  // An empty key means that no tokens are issued. A foreign id has been refused by now, so it gets
  // 403 even when chat is not set up.
  if (context.Settings().chatKey.empty()) return ApiResponse::Fail(503, "chat_unavailable");
  // The clock is in milliseconds but the token counts in seconds: 1700000000500 becomes
  // 1700000000, and an hour's lifetime makes it 1700003600.
  const std::int64_t expiry = context.NowMs() / 1000 + context.Settings().chatTokenSeconds;
  // The same string is sent and signed, so a change to the id or the expiry no longer fits the
  // signature. Whatever checks the token must rebuild exactly this text, prefix and dots included.
  const std::string signedPart = "qt1." + userId + "." + std::to_string(expiry);
  ApiResponse response = ApiResponse::Json(
      200, {{"token", signedPart + "." + HmacSha256Hex(context.Settings().chatKey, signedPart)},
            {"userId", userId},
            {"expiresAt", expiry}});
  response.uid = account.uid;
  return response;
}

}  // namespace

// Tries the routes in turn by path and method together; a path that fits with the wrong method
// falls through to the end.
ApiResponse HandleService(ApiContext& context, const ApiRequest& request, std::string_view path) {
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  if (path == "/v1/config" && get) return Config(context);
  // 12 is the length of "/v1/content/". The cuts of 10 and 3 below match their prefixes in the
  // same way and must change along with them.
  if (path.starts_with("/v1/content/") && get) return Content(context, path.substr(12));
  if (path == "/v1/time" && get) return ApiResponse::Json(204, nullptr);
  if (path == "/v1/links" && post) return CreateLink(context, request);
  if (path.starts_with("/v1/links/") && get) return ResolveLink(context, path.substr(10), false);
  if (path.starts_with("/l/") && get) return ResolveLink(context, path.substr(3), true);
  if (path == "/v1/push/register" && post) return RegisterPush(context, request);
  if (path == "/v1/push/send" && post) return SendPush(context, request);
  if (path == "/v1/events" && post) return Events(context, request);
  if (path == "/v1/chat/token" && post) return ChatToken(context, request);
  // A known path that gets this far had the wrong method, so it answers 405 instead of 404. Routes
  // matched by prefix are not listed: a POST to /v1/content/a.png answers 404.
  for (std::string_view known : {"/v1/config", "/v1/time", "/v1/links", "/v1/push/register", "/v1/push/send", "/v1/events",
                                  "/v1/chat/token"}) {
    if (path == known) return ApiResponse::Fail(405, "method_not_allowed");
  }
  return ApiResponse::Fail(404, "not_found");
}

}  // namespace cloud
