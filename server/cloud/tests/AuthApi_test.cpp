/*
 * Tests the server's account interface over HTTP on both engines: sign-up, sign-in, refresh,
 * password reset, outside credentials, linking, deletion and the administrator. The tests compare
 * statuses, error words and JSON fields, and carry tokens from one answer into the next request.
 * Where HTTP cannot show a result, they read the mail directory, open the server's database
 * through Storage or run the binary as an operator would. Each test has its own server and
 * database, so addresses may recur between tests. The default password cost is checked apart from
 * the suite, on SQLite only.
 */
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "server/cloud/storage/Storage.h"
#include "server/cloud/tests/ApiTest.h"

namespace cloud::testing {
namespace {

using AuthApiTest = ApiTest;

// The digest as hex text: two characters per byte and a closing zero, which sodium_bin2hex writes
// itself.
std::string Sha256(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}
QUORREL_ON_BOTH_ENGINES(AuthApiTest);

// Runs the server binary as an operator command with text on its standard input.
std::string RunOperator(const std::vector<std::string>& arguments, const std::string& input) {
  // Each argument is put in single quotes for the shell, so it may hold spaces, as a PostgreSQL
  // conninfo does, but no single quote.
  std::string command = ServerProcess::Binary().string();
  for (const auto& argument : arguments) command += " '" + argument + "'";
  // The pid keeps test processes that run side by side from sharing the file.
  const std::string inputFile = "/tmp/qc-operator-input-" + std::to_string(getpid());
  std::ofstream(inputFile) << input << "\n";
  FILE* pipe = popen((command + " < " + inputFile).c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose waits for the command to end, so its changes to the database are complete when this
  // function returns.
  if (pipe) pclose(pipe);
  std::remove(inputFile.c_str());
  return output;
}

TEST_P(AuthApiTest, SignInAnswersCarryTheSessionAndEveryAnswerTheDate) {
  const HttpAnswer anonymous = Call("POST", "/v1/auth/anonymous");
  ASSERT_EQ(anonymous.status, 200) << anonymous.body;
  const auto json = anonymous.Json();
  EXPECT_TRUE(std::regex_match(json["uid"].get<std::string>(), std::regex("[a-z0-9_-]{1,64}")));
  EXPECT_GE(json["idToken"].get<std::string>().size(), 43u);
  EXPECT_NE(json["idToken"], json["refreshToken"]);
  EXPECT_EQ(json["expiresIn"], 3600);
  EXPECT_EQ(json["providers"], nlohmann::json::array({"anonymous"}));
  EXPECT_TRUE(json["isNewUser"].get<bool>());
  EXPECT_LE(json["createdAt"].get<std::int64_t>(), json["serverTime"].get<std::int64_t>());

  // The capitals are deliberate: the profile below must show the address in lower case.
  const Session session = server->SignUp("Player@Example.com", "secret1");
  const auto me = Call("GET", "/v1/auth/me", nullptr, session.idToken).Json();
  EXPECT_EQ(me["uid"], session.uid);
  EXPECT_EQ(me["email"], "player@example.com");
  EXPECT_EQ(me["providers"], nlohmann::json::array({"password"}));
  EXPECT_EQ(me["admin"], false);

  // The date is expected on a success, an unknown path, a body of the wrong kind and an answer
  // without content. Call turns "not json" into a JSON string, so the server receives valid JSON
  // that is not an object. A missing header makes at() throw, which fails the test too.
  for (const auto& answer : {anonymous, Call("GET", "/nowhere"), Call("POST", "/v1/auth/signin", "not json"),
                             Call("GET", "/v1/time")}) {
    EXPECT_TRUE(IsHttpDate(answer.headers.at("date"))) << answer.headers.at("date");
  }
  EXPECT_EQ(Call("GET", "/v1/time").status, 204);
}

TEST_P(AuthApiTest, SignUpRefusesBadInputTakenAddressesAndTheAdministrators) {
  server->SignUp("taken@example.com", "secret1");
  struct Case {
    nlohmann::json body;
    int status;
    std::string error;
  };
  // The table covers the form of the address, the length of the password, addresses that are not
  // free, and missing, mistyped or overlong fields. "  12345  " has nine characters but only five
  // without its spaces, and is expected to be weak. The administrator's address is refused
  // although this test never made an account for it.
  const std::vector<Case> cases = {
      {{{"email", "no-at-sign"}, {"password", "secret1"}}, 400, "invalid_email"},
      {{{"email", "a@b"}, {"password", "secret1"}}, 400, "invalid_email"},
      {{{"email", "new@example.com"}, {"password", "  12345  "}}, 400, "weak_password"},
      {{{"email", "new@example.com"}, {"password", std::string(129, 'p')}}, 400, "weak_password"},
      {{{"email", " TAKEN@example.com"}, {"password", "secret1"}}, 409, "email_in_use"},
      {{{"email", "Admin@Quorrel.test"}, {"password", "secret1"}}, 409, "email_in_use"},
      {{{"email", "new@example.com"}}, 400, "invalid_request"},
      {{{"email", 7}, {"password", "secret1"}}, 400, "invalid_request"},
      {{{"email", "new@example.com"}, {"password", "secret1"}, {"displayName", std::string(65, 'n')}}, 400,
       "invalid_request"},
  };
  for (const auto& c : cases) {
    const HttpAnswer answer = Call("POST", "/v1/auth/signup", c.body);
    EXPECT_EQ(answer.status, c.status) << c.body.dump();
    EXPECT_EQ(answer.Error(), c.error) << c.body.dump();
  }
  EXPECT_EQ(Call("POST", "/v1/auth/signup", {{"email", "new@example.com"}, {"password", std::string(128, 'p')}}).status,
            200);
}

TEST_P(AuthApiTest, SignInErrorsAreGenericAndAttemptsAreLimitedPerAccount) {
  const Session account = server->SignUp("player@example.com", "secret1");
  // The same wrong password is tried on a known and an unknown address, and the whole bodies are
  // compared, so any difference between them fails the test.
  const HttpAnswer wrongPassword = Call("POST", "/v1/auth/signin", {{"email", "player@example.com"}, {"password", "nope!!"}});
  const HttpAnswer unknown = Call("POST", "/v1/auth/signin", {{"email", "ghost@example.com"}, {"password", "nope!!"}});
  EXPECT_EQ(wrongPassword.status, 401);
  EXPECT_EQ(wrongPassword.body, unknown.body) << "the answers reveal no account";
  // Spaces around the address and its capitals must not matter at sign-in either.
  const HttpAnswer right = Call("POST", "/v1/auth/signin", {{"email", " Player@Example.COM "}, {"password", "secret1"}});
  ASSERT_EQ(right.status, 200);
  EXPECT_EQ(right.Json()["uid"], account.uid);
  EXPECT_FALSE(right.Json()["isNewUser"].get<bool>());

  // The server allows five attempts per account in a window (this test server's setting).
  for (int i = 0; i < 3; ++i) Call("POST", "/v1/auth/signin", {{"email", "player@example.com"}, {"password", "x"}});
  // The sixth attempt on this account: one wrong and one right above, then three wrong, make five.
  // Even the right password is now refused.
  const HttpAnswer limited = Call("POST", "/v1/auth/signin", {{"email", "player@example.com"}, {"password", "secret1"}});
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.Error(), "rate_limited");
  // The limit must not reach beyond the account: another one can still sign in.
  server->SignUp("other@example.com", "secret2");
  EXPECT_EQ(Call("POST", "/v1/auth/signin", {{"email", "other@example.com"}, {"password", "secret2"}}).status, 200);
}

TEST_P(AuthApiTest, RefreshRotatesAndSignOutRevokes) {
  const Session first = server->Anonymous();
  // A refresh replaces both tokens. The checks below expect the account to stay the same, both
  // first tokens to fail and the new id token to work.
  const HttpAnswer refreshed = Call("POST", "/v1/auth/refresh", {{"refreshToken", first.refreshToken}});
  ASSERT_EQ(refreshed.status, 200);
  const Session second{refreshed.Json()["uid"], refreshed.Json()["idToken"], refreshed.Json()["refreshToken"]};
  EXPECT_EQ(second.uid, first.uid);
  EXPECT_EQ(Call("POST", "/v1/auth/refresh", {{"refreshToken", first.refreshToken}}).status, 401) << "used once";
  EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, first.idToken).status, 401) << "the old session ended";
  EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, second.idToken).status, 200);

  // Signing out is asked for with the id token, but it must end the refresh token of the session
  // as well.
  EXPECT_EQ(Call("POST", "/v1/auth/signout", nullptr, second.idToken).status, 200);
  EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, second.idToken).Error(), "unauthorized");
  EXPECT_EQ(Call("POST", "/v1/auth/refresh", {{"refreshToken", second.refreshToken}}).status, 401);
  // For the empty string HttpCall sends no Authorization header, so that case covers a request
  // without any token. The others are a token that is too short, a refresh token in place of an id
  // token, and a long made-up one.
  for (const std::string& forged : std::vector<std::string>{"", "x", second.refreshToken, std::string(200, 'a')}) {
    EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, forged).status, 401);
  }
}

TEST_P(AuthApiTest, ThePasswordResetMailCarriesALinkThatWorksOnce) {
  const Session before = server->SignUp("player@example.com", "secret1");
  // Both answers must be equal, so that asking for a reset does not tell whether an address has an
  // account. Only the outbox shows the difference.
  EXPECT_EQ(Call("POST", "/v1/auth/reset", {{"email", "ghost@example.com"}}).body,
            Call("POST", "/v1/auth/reset", {{"email", "Player@example.com"}}).body);
  std::vector<std::filesystem::path> mails;
  for (const auto& entry : std::filesystem::directory_iterator(server->Outbox())) mails.push_back(entry.path());
  ASSERT_EQ(mails.size(), 1u) << "one mail, for the known address only";
  // Read and write for the owner and nothing for others, as the mail holds a token that can change
  // the password.
  EXPECT_EQ(std::filesystem::status(mails[0]).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string mail = engine::ReadWholeFile(mails[0]).value();
  EXPECT_NE(mail.find("To: player@example.com"), std::string::npos);
  std::smatch link;
  // An ASSERT, because the rest of the test needs the captured token.
  ASSERT_TRUE(std::regex_search(mail, link, std::regex(R"(http://\S+/reset\?token=([A-Za-z0-9_-]+))")));
  const std::string token = link[1];

  const HttpAnswer page = HttpCall("GET", server->Url("/reset?token=" + token));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("name=\"password\""), std::string::npos);
  // Sends the form as a browser would, which is why it uses HttpCall with its own content type and
  // not Call, which sends JSON. The password must already be URL-encoded: "new%20secret" arrives
  // as "new secret", the one used to sign in below.
  const auto submit = [&](const std::string& password) {
    return HttpCall("POST", server->Url("/reset"), "token=" + token + "&password=" + password,
                    "", "application/x-www-form-urlencoded");
  };
  // A refused password must not use up the link, since the next submit succeeds with the same
  // token. Only the third finds it spent.
  EXPECT_EQ(submit("short").status, 400);
  EXPECT_EQ(submit("new%20secret").status, 200);
  EXPECT_EQ(submit("another1").status, 400) << "the link works once";
  EXPECT_EQ(Call("POST", "/v1/auth/signin", {{"email", "player@example.com"}, {"password", "secret1"}}).status, 401);
  EXPECT_EQ(Call("POST", "/v1/auth/signin", {{"email", "player@example.com"}, {"password", "new secret"}}).status, 200);
  EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, before.idToken).status, 401) << "old sessions end with the password";
}

TEST_P(AuthApiTest, SocialAndPlatformStandInsIssueCredentialsTheServerChecks) {
  const HttpAnswer socialLogin = Call("POST", "/standin/social/login", {{"login", "ann"}, {"password", "pw"}});
  ASSERT_EQ(socialLogin.status, 200);
  const std::string accessToken = socialLogin.Json()["accessToken"];
  EXPECT_TRUE(std::regex_match(socialLogin.Json()["userId"].get<std::string>(), std::regex("[0-9]{16}")));
  // The first login created ann with the password "pw", so another password for the same login is
  // now wrong.
  EXPECT_EQ(Call("POST", "/standin/social/login", {{"login", "ann"}, {"password", "other"}}).status, 401);

  const HttpAnswer first = Call("POST", "/v1/auth/social", {{"accessToken", accessToken}});
  ASSERT_EQ(first.status, 200);
  EXPECT_TRUE(first.Json()["isNewUser"].get<bool>());
  EXPECT_EQ(first.Json()["providers"], nlohmann::json::array({"social"}));
  // The same access token may be used again. The second sign-in must find the account that the
  // first one made, not create another.
  const HttpAnswer again = Call("POST", "/v1/auth/social", {{"accessToken", accessToken}});
  EXPECT_EQ(again.Json()["uid"], first.Json()["uid"]);
  EXPECT_FALSE(again.Json()["isNewUser"].get<bool>());
  EXPECT_EQ(Call("POST", "/v1/auth/social", {{"accessToken", accessToken + "x"}}).Error(), "invalid_credentials");

  const std::string rawNonce = "nonce-1";
  const auto platformToken = [&](const std::string& nonce) {
    return Call("POST", "/standin/platform/login", {{"login", "bob"}, {"password", "pw"}, {"nonceHash", Sha256(nonce)}})
        .Json()
        .value("idToken", "");
  };
  const std::string idToken = platformToken(rawNonce);
  ASSERT_FALSE(idToken.empty());
  const HttpAnswer platform = Call("POST", "/v1/auth/platform", {{"idToken", idToken}, {"rawNonce", rawNonce}});
  ASSERT_EQ(platform.status, 200) << platform.body;
  EXPECT_EQ(platform.Json()["providers"], nlohmann::json::array({"platform"}));
  // Asks for a new token instead of repeating the first: the account must follow the user bob, not
  // one particular token.
  EXPECT_EQ(Call("POST", "/v1/auth/platform", {{"idToken", platformToken(rawNonce)}, {"rawNonce", rawNonce}}).Json()["uid"],
            platform.Json()["uid"]);
  std::string tampered = idToken;
  // Guarantees a real change of one character: an 'a' becomes 'b', and anything else becomes 'a'.
  tampered[5] = tampered[5] == 'a' ? 'b' : 'a';
  // A genuine token with the wrong nonce, the changed token with the right nonce, and an invented
  // token. Each must fail by itself.
  for (const auto& [token, nonce] : std::vector<std::pair<std::string, std::string>>{
           {idToken, "another nonce"}, {tampered, rawNonce}, {"pt1.x.quorrel.1.y.z", rawNonce}}) {
    EXPECT_EQ(Call("POST", "/v1/auth/platform", {{"idToken", token}, {"rawNonce", nonce}}).status, 401) << token;
  }
}

TEST_P(AuthApiTest, LinkingAddsCredentialsThatNoOtherAccountHolds) {
  const Session guest = server->Anonymous();
  const HttpAnswer linked = Call("POST", "/v1/auth/link",
                                 {{"provider", "password"}, {"email", "guest@example.com"}, {"password", "secret1"}},
                                 guest.idToken);
  ASSERT_EQ(linked.status, 200) << linked.body;
  // "password" takes the place of "anonymous" in the list and is not added beside it. The sign-in
  // that follows shows that the guest kept the same uid.
  EXPECT_EQ(linked.Json()["providers"], nlohmann::json::array({"password"}));
  EXPECT_EQ(Call("POST", "/v1/auth/signin", {{"email", "guest@example.com"}, {"password", "secret1"}}).Json()["uid"],
            guest.uid);

  const std::string token =
      Call("POST", "/standin/social/login", {{"login", "carol"}, {"password", "pw"}}).Json()["accessToken"];
  // A second guest links carol's credential first, so that the first guest's attempt with the same
  // token runs into a holder.
  const Session holder = server->Anonymous();
  ASSERT_EQ(Call("POST", "/v1/auth/link", {{"provider", "social"}, {"accessToken", token}}, holder.idToken).status, 200);
  const HttpAnswer taken = Call("POST", "/v1/auth/link", {{"provider", "social"}, {"accessToken", token}}, guest.idToken);
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(taken.Error(), "credential_in_use");
  // Without a session the answer is 401, although the credential is taken as well. An unknown
  // provider with a valid session is a 400.
  EXPECT_EQ(Call("POST", "/v1/auth/link", {{"provider", "social"}, {"accessToken", token}}).status, 401);
  EXPECT_EQ(Call("POST", "/v1/auth/link", {{"provider", "mail"}}, guest.idToken).status, 400);
}

TEST_P(AuthApiTest, DeletingTheAccountTakesItsDocumentsAndSessions) {
  const Session session = server->SignUp("leaving@example.com", "secret1");
  // One document in each of two collections, both under the account's uid, so that there is
  // something for the deletion to remove.
  ASSERT_EQ(Call("PATCH", "/v1/docs/users/" + session.uid, {{"merge", {{"N", "Leaver"}}}}, session.idToken).status, 200);
  ASSERT_EQ(Call("PATCH", "/v1/docs/devices/" + session.uid, {{"merge", {{"D", "phone"}}}}, session.idToken).status, 200);
  EXPECT_EQ(Call("DELETE", "/v1/auth/account", nullptr, session.idToken).status, 200);
  EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, session.idToken).status, 401);
  EXPECT_EQ(Call("POST", "/v1/auth/refresh", {{"refreshToken", session.refreshToken}}).status, 401);
  EXPECT_EQ(Call("POST", "/v1/auth/signin", {{"email", "leaving@example.com"}, {"password", "secret1"}}).status, 401);
  // Looks into the database directly, because the ended session can no longer read the documents
  // over HTTP. The server keeps running on the same database meanwhile.
  auto storage = OpenStorage(server->DatabaseUrl());
  ASSERT_TRUE(storage.ok()) << storage.error().message;
  for (const std::string collection : {"users", "devices"}) {
    const auto document = storage.value()->ReadDocument({collection, session.uid});
    // A missing document is not an error: the read succeeds and exists is false. A failed read
    // must therefore not pass for a deleted document.
    ASSERT_TRUE(document.ok());
    EXPECT_FALSE(document.value().exists) << collection;
  }
  EXPECT_EQ(Call("POST", "/v1/auth/signup", {{"email", "leaving@example.com"}, {"password", "secret1"}}).status, 200)
      << "the address is free again";
}

TEST_P(AuthApiTest, TheAdministratorIsOnlyTheConfiguredAccountMadeByTheOperator) {
  const std::string uid =
      RunOperator({"--database", server->DatabaseUrl(), "--password-memory-kib", "64", "--password-passes", "1",
                   "--create-account", kAdminEmail},
                  "admin-secret");
  // RunOperator hands back no exit status, so output of any kind is the first sign of success; the
  // sign-in below confirms the account.
  ASSERT_FALSE(uid.empty());
  const HttpAnswer admin = Call("POST", "/v1/auth/signin", {{"email", kAdminEmail}, {"password", "admin-secret"}});
  ASSERT_EQ(admin.status, 200);
  const std::string adminToken = admin.Json()["idToken"];
  EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, adminToken).Json()["admin"], true);

  // A player who writes the administrator's address into the profile gains nothing.
  const Session player = server->Anonymous();
  // The answer is left unchecked: whether or not the server accepts this write, the deletion that
  // follows must be refused.
  Call("PATCH", "/v1/docs/users/" + player.uid, {{"merge", {{"E", kAdminEmail}}}}, player.idToken);
  EXPECT_EQ(Call("DELETE", "/v1/docs/daily_leaderboard/20261224", nullptr, player.idToken).status, 403);
  // The same request that the player was refused, so only the account behind the token makes the
  // difference.
  EXPECT_EQ(Call("DELETE", "/v1/docs/daily_leaderboard/20261224", nullptr, adminToken).status, 200);
  EXPECT_EQ(Call("PATCH", "/v1/docs/daily_leaderboard/20261224", {{"merge", {{"players", nlohmann::json::array()}}}},
                 adminToken)
                .status,
            403)
      << "boards are written by the server only";
}

// A suite apart from ApiTest, whose SetUp starts the server with the small password cost.
class DefaultPasswordCostTest : public ::testing::Test {};

TEST_F(DefaultPasswordCostTest, PasswordsAreArgon2idAt19MiBAndTwoPasses) {
  // false leaves out both cost arguments, so the server falls back to its own defaults.
  CloudTestServer server(Engine::Sqlite, {}, false);
  const Session session = server.SignUp("player@example.com", "secret1");
  auto storage = OpenStorage(server.DatabaseUrl());
  ASSERT_TRUE(storage.ok());
  const auto account = storage.value()->FindAccount(AccountLookup::Uid, session.uid);
  // Two conditions: the lookup worked, and it found an account.
  ASSERT_TRUE(account.ok() && account.value());
  // The encoded hash begins with its parameters, with the memory in KiB: 19 * 1024 = 19456, then
  // two passes and one lane.
  EXPECT_TRUE(account.value()->passwordHash.starts_with("$argon2id$v=19$m=19456,t=2,p=1$"))
      << account.value()->passwordHash;
  // A hash made at the default cost must also be accepted when the password is checked against it.
  EXPECT_EQ(server.Call("POST", "/v1/auth/signin", {{"email", "player@example.com"}, {"password", "secret1"}}).status,
            200);
}

}  // namespace
}  // namespace cloud::testing
