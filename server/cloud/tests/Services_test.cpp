#include <sodium.h>

#include <cstdio>

#include "server/cloud/tests/ApiTest.h"

namespace cloud::testing {
namespace {

using ServicesTest = ApiTest;
QUORREL_ON_BOTH_ENGINES(ServicesTest);

// Gives the HMAC-SHA-256 as 64 lowercase hex digits. The init, update and final calls are used
// because init takes a key of any length, while libsodium's one-call form expects exactly 32
// bytes.
std::string Hmac(const std::string& key, const std::string& message) {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  crypto_auth_hmacsha256_final(&state, mac);
  char hex[sizeof mac * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  return hex;
}

// Starts a second process of the server's binary on the running server's database and reads one
// JSON object from each line it prints. If the pipe can't be opened the list stays empty, which
// the caller's count check then reports.
std::vector<nlohmann::json> StoredEvents(const CloudTestServer& server) {
  FILE* pipe = popen((ServerProcess::Binary().string() + " --database '" + server.DatabaseUrl() + "' --read-events").c_str(), "r");
  std::vector<nlohmann::json> events;
  char line[1024];
  while (pipe && fgets(line, sizeof line, pipe)) events.push_back(nlohmann::json::parse(line));
  if (pipe) pclose(pipe);
  return events;
}

// The values are compared as one whole object, so an extra entry fails the test as much as a
// missing or changed one.
TEST_P(ServicesTest, ConfigurationIsTheDefaultsUnderTheOperatorsValues) {
  const HttpAnswer config = Call("GET", "/v1/config");
  ASSERT_EQ(config.status, 200);
  // The operator's file names the build's own version: games started against it are asked nothing.
  EXPECT_EQ(config.Json()["values"], (nlohmann::json{{"Version", "1.2.0"}, {"ForceUpdate", false},
                                                      {"MaxLeaderboardPlayers", 50}, {"DefaultGameMode", 0}}));
  EXPECT_EQ(Call("POST", "/v1/config").status, 405);
}

TEST_P(ServicesTest, ShortLinksLeadOnlyToTheGamesOwnLinks) {
  const std::string longLink = server->Process().BaseUrl() + "/invited/ann?room=1";
  const HttpAnswer made = Call("POST", "/v1/links", {{"longLink", longLink}});
  ASSERT_EQ(made.status, 200) << made.body;
  const std::string code = made.Json()["code"];
  EXPECT_GE(code.size(), 17u);
  EXPECT_EQ(made.Json()["shortLink"], server->Process().BaseUrl() + "/l/" + code);
  // The 302 itself is looked at here, not the page behind it: the location has to be the long
  // link, unchanged.
  const HttpAnswer redirect = Call("GET", "/l/" + code);
  EXPECT_EQ(redirect.status, 302);
  EXPECT_EQ(redirect.headers.at("location"), longLink);
  EXPECT_EQ(Call("GET", "/v1/links/" + code).Json()["longLink"], longLink);
  EXPECT_EQ(Call("GET", "/l/unknowncode").status, 404);
  EXPECT_EQ(Call("POST", "/v1/links", {{"longLink", "https://elsewhere.example/x"}}).Error(), "foreign_link");
  // A line break let through here would end the Location header early and turn the rest of the
  // link into a header of its own.
  EXPECT_EQ(Call("POST", "/v1/links", {{"longLink", longLink + "\r\nSet-Cookie: a"}}).status, 400);
}

TEST_P(ServicesTest, PushRegistrationNeedsASession) {
  const Session me = server->Anonymous();
  EXPECT_EQ(Call("POST", "/v1/push/register", {{"token", "push-token-1"}}).status, 401);
  EXPECT_EQ(Call("POST", "/v1/push/register", {{"token", "push-token-1"}}, me.idToken).status, 200);
  EXPECT_EQ(Call("POST", "/v1/push/register", {{"token", ""}}, me.idToken).status, 400);
  // A number is refused outright; 12 is not turned into the text "12".
  EXPECT_EQ(Call("POST", "/v1/push/register", {{"token", 12}}, me.idToken).status, 400);
}

TEST_P(ServicesTest, PushMessagesReachOnlyTheirAccountsChannel) {
  const Session me = server->Anonymous();
  const Session other = server->Anonymous();
  const Session admin = server->Administrator();
  const nlohmann::json message = {{"uid", me.uid}, {"from", "Quorrel Team"}, {"data", {{"text", "hello"}}}};
  EXPECT_EQ(Call("POST", "/v1/push/send", message, me.idToken).status, 403) << "players send nothing";
  struct Bad {
    nlohmann::json body;
  };
  // One fault in each body, with the rest well formed: a uid that climbs out of its path, an empty
  // sender, data that is a text instead of an object, and data of more than 5000 characters. The
  // administrator's token is used so that the 400 comes from the body and not from missing rights.
  for (const Bad& bad : {Bad{{{"uid", "../users/x"}, {"from", "a"}, {"data", nlohmann::json::object()}}},
                         Bad{{{"uid", me.uid}, {"from", ""}, {"data", nlohmann::json::object()}}},
                         Bad{{{"uid", me.uid}, {"from", "a"}, {"data", "text"}}},
                         Bad{{{"uid", me.uid}, {"from", "a"}, {"data", {{"x", std::string(5000, 'x')}}}}}}) {
    EXPECT_EQ(Call("POST", "/v1/push/send", bad.body, admin.idToken).status, 400) << bad.body.dump().substr(0, 80);
  }
  // The count goes on past the number of messages kept: after 22 sends the channel holds 20
  // entries and the newest has n = 22, so n can't be read as a position in the list.
  for (int n = 1; n <= 22; ++n) {
    const HttpAnswer sent = Call("POST", "/v1/push/send", message, admin.idToken);
    ASSERT_EQ(sent.status, 200) << sent.body;
    EXPECT_EQ(sent.Json()["n"], n);
  }
  const auto channel = Call("GET", "/v1/listen?doc=push/" + me.uid, nullptr, me.idToken).Json();
  ASSERT_EQ(channel["fields"]["messages"].size(), 20u) << "the last twenty are kept";
  EXPECT_EQ(channel["fields"]["messages"].back()["n"], 22);
  EXPECT_EQ(channel["fields"]["messages"].back()["from"], "Quorrel Team");
  EXPECT_EQ(Call("GET", "/v1/listen?doc=push/" + me.uid, nullptr, other.idToken).status, 403);
  EXPECT_EQ(Call("PATCH", "/v1/docs/push/" + me.uid, {{"merge", {{"messages", nlohmann::json::array()}}}}, me.idToken).status, 403)
      << "the owner cannot forge messages";
}

TEST_P(ServicesTest, TheSocialStandInServesAPictureForEveryWellFormedId) {
  const HttpAnswer picture = Call("GET", "/social/1234567890123456/picture?type=large");
  ASSERT_EQ(picture.status, 200);
  EXPECT_EQ(picture.headers.at("content-type"), "image/png");
  // A PNG file starts with one byte that is not text, followed by the letters PNG, hence the
  // offset of 1.
  EXPECT_EQ(picture.body.substr(1, 3), "PNG");
  EXPECT_EQ(Call("GET", "/social/1234567890123456/picture").body, picture.body) << "one user keeps one picture";
  EXPECT_NE(Call("GET", "/social/99/picture").body, picture.body);
  // A letter among the digits, a climbing path, 21 digits and no id at all; the 16 digits above
  // are accepted.
  for (const char* bad : {"/social/12ab/picture", "/social/../picture", "/social/123456789012345678901/picture",
                          "/social//picture"}) {
    EXPECT_EQ(Call("GET", bad).status, 404) << bad;
  }
  EXPECT_EQ(Call("POST", "/social/12/picture").status, 405);
}

TEST_P(ServicesTest, UsageEventsAreStoredAndTheOperatorReadsThemBack) {
  const Session me = server->Anonymous();
  // Sent without a session, so the event is stored with an empty uid. The next call carries a
  // token, and its event gets that account's uid.
  EXPECT_EQ(Call("POST", "/v1/events", {{"events", {{{"name", "ProfilePressed"}, {"at", 1000}}}}}).status, 202);
  EXPECT_EQ(Call("POST", "/v1/events", {{"events", {{{"name", "NameEdited"}}}}, {"dropped", 3}}, me.idToken).status, 202);
  // The faults are a space in a name, a name of 101 characters, a time given as text, events that
  // are no list, and a negative count of dropped events.
  for (const auto& bad : std::vector<nlohmann::json>{{{"events", {{{"name", "has space"}}}}},
                                                     {{"events", {{{"name", std::string(101, 'a')}}}}},
                                                     {{"events", {{{"name", "x"}, {"at", "soon"}}}}},
                                                     {{"events", "ProfilePressed"}},
                                                     {{"events", nlohmann::json::array()}, {"dropped", -1}}}) {
    EXPECT_EQ(Call("POST", "/v1/events", bad).status, 400) << bad.dump();
  }
  const auto events = StoredEvents(*server);
  // Two events were sent and three are stored: "dropped": 3 becomes an EventsDropped event with
  // that count, after the events of its own request. The refused requests must have left nothing
  // behind.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "ProfilePressed");
  EXPECT_EQ(events[0]["at"], 1000);
  EXPECT_EQ(events[0]["uid"], "");
  EXPECT_EQ(events[1]["name"], "NameEdited");
  EXPECT_EQ(events[1]["uid"], me.uid);
  EXPECT_EQ(events[2]["name"], "EventsDropped");
  EXPECT_EQ(events[2]["count"], 3);
}

TEST_P(ServicesTest, ChatTokensAreSignedForTheCallersOwnIdOrItsLinkedSocialId) {
  const Session guest = server->Anonymous();
  const HttpAnswer socialLogin = Call("POST", "/standin/social/login", {{"login", "ann"}, {"password", "pw"}});
  const std::string socialId = socialLogin.Json().value("userId", "");
  const HttpAnswer linked = Call("POST", "/v1/auth/social", {{"accessToken", socialLogin.Json().value("accessToken", "")}});
  ASSERT_EQ(linked.status, 200) << linked.body;
  const std::string linkedUid = linked.Json()["uid"];
  const std::string linkedToken = linked.Json()["idToken"];
  EXPECT_EQ(Call("POST", "/v1/chat/token").status, 401);

  // Each row names a caller, the id it asks for and the id the token must carry. The null body in
  // the first row asks for no id, and the caller's uid is taken. An id of another account gives
  // 403, a value of the wrong type 400.
  const struct {
    const char* what;
    std::string caller;
    nlohmann::json body;
    int status;
    std::string signedFor;
  } cases[] = {
      {"own uid, not named", guest.idToken, nullptr, 200, guest.uid},
      {"own uid, named", guest.idToken, {{"userId", guest.uid}}, 200, guest.uid},
      {"the linked social id", linkedToken, {{"userId", socialId}}, 200, socialId},
      {"the linked account's uid", linkedToken, {{"userId", linkedUid}}, 200, linkedUid},
      {"someone else's uid", guest.idToken, {{"userId", linkedUid}}, 403, ""},
      {"someone else's social id", guest.idToken, {{"userId", socialId}}, 403, ""},
      {"not a text", guest.idToken, {{"userId", 7}}, 400, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpAnswer answer = Call("POST", "/v1/chat/token", c.body, c.caller);
    ASSERT_EQ(answer.status, c.status) << answer.body;
    // A refused request has no token to take apart.
    if (c.status != 200) continue;
    const std::string token = answer.Json()["token"];
    EXPECT_EQ(answer.Json()["userId"], c.signedFor);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(token, parts, std::regex(R"(qt1\.([a-z0-9_-]{1,64})\.(\d+)\.([0-9a-f]{64}))"))) << token;
    EXPECT_EQ(parts[1], c.signedFor);
    const std::int64_t expiry = std::stoll(parts[2]);
    EXPECT_GT(expiry, std::time(nullptr));
    EXPECT_LE(expiry, std::time(nullptr) + 3601);
    // The signature covers everything before the last dot: for the id "u1" and the expiry
    // 1700000000 that is "qt1.u1.1700000000". Changing the id or the expiry therefore breaks it.
    EXPECT_EQ(parts[3], Hmac(kChatKey, "qt1." + c.signedFor + "." + std::string(parts[2])));
  }
}

}  // namespace
}  // namespace cloud::testing
