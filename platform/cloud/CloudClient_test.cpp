/*
 * Checks what CloudClient promises by driving its two kinds, one over HTTP against a test server
 * and one in process, through the same tests. Completions run only inside Poll, so a request goes
 * through the fixture's Await or a hand-written poll loop. The session kept in the client links
 * the steps: a test signs in first, then works under that uid. Two tests wrap the client to hold
 * an answer back while a newer sign-in overtakes it; the last one kills the server during a
 * request, over HTTP alone.
 */
#include "platform/cloud/CloudClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "platform/cloud/EmbeddedCloudClient.h"
#include "platform/cloud/HttpCloudClient.h"
#include "platform/cloud/testing/HeldBackCloudClient.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace platform::cloud {
namespace {

using namespace std::chrono_literals;
using ::cloud::testing::CloudTestServer;
using ::cloud::testing::Engine;
using ::cloud::testing::TempDir;

enum class Kind { Http, Embedded };

bool IsHttpDate(const std::string& text) {
  return std::regex_match(text, std::regex(R"([A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} GMT)"));
}

// Both kinds behind the one interface, so every test here runs against each.
class CloudClientTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override { client = MakeClient(); }

  // Can be called again within a test to play the next run: the HTTP server is started once and
  // kept, and the embedded kind opens the same file under dir, so accounts and documents made
  // through the first client are there for the second.
  std::unique_ptr<CloudClient> MakeClient() {
    if (GetParam() == Kind::Http) {
      if (!server) server = std::make_unique<CloudTestServer>(Engine::Sqlite);
      return std::make_unique<HttpCloudClient>(server->Process().BaseUrl());
    }
    ::cloud::ServerSettings settings;
    settings.passwordCost = {.passes = 1, .memoryBytes = 64 * 1024};
    auto embedded = EmbeddedCloudClient::Open(dir.Path() / "data" / "cloud.sqlite", settings);
    EXPECT_TRUE(embedded.ok());
    return std::move(embedded).value();
  }

  // Starts a request and polls the client as a frame loop would until its completion ran; checks
  // that it ran exactly once and only inside Poll.
  template <class Start>
  CloudAnswer Await(Start start, CloudClient* on = nullptr) {
    // A test that moved the fixture's client into a wrapper must pass the wrapper here, as client
    // is null by then.
    CloudClient& target = on ? *on : *client;
    int calls = 0;
    bool polling = false;
    bool outsidePoll = false;
    CloudAnswer answer;
    start([&](const CloudAnswer& given) {
      ++calls;
      // polling is true only while the loop below is inside Poll, so a completion run straight
      // from start counts as outside; |= keeps that mark whatever later calls do.
      outsidePoll |= !polling;
      answer = given;
    });
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
      polling = true;
      target.Poll();
      polling = false;
      std::this_thread::sleep_for(1ms);
    }
    for (int frame = 0; frame < 20; ++frame) target.Poll();  // a second completion would show here
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outsidePoll);
    return answer;
  }

  // Members are destroyed in reverse order: the client first, then the server it talks to, then
  // the directory that holds the embedded kind's file.
  TempDir dir;
  std::unique_ptr<CloudTestServer> server;
  std::unique_ptr<CloudClient> client;
};

INSTANTIATE_TEST_SUITE_P(Kinds, CloudClientTest, ::testing::Values(Kind::Http, Kind::Embedded),
                         [](const auto& testInfo) { return testInfo.param == Kind::Http ? "Http" : "Embedded"; });

TEST_P(CloudClientTest, SignInWritesReadsAndListensWithTheServerClockOnEveryAnswer) {
  std::vector<std::optional<CloudSession>> heard;
  client->SetSessionListener([&](const std::optional<CloudSession>& session) { heard.push_back(session); });
  const CloudAnswer signedIn = Await([&](auto done) { client->SignInAnonymously(done); });
  ASSERT_TRUE(signedIn.ok()) << signedIn.status;
  ASSERT_TRUE(client->Session());
  const std::string uid = client->Session()->uid;
  EXPECT_TRUE(client->Session()->isNewUser);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]->uid, uid);

  const CloudAnswer missing = Await([&](auto done) { client->Listen("devices", uid, std::nullopt, done); });
  EXPECT_FALSE(missing.body["exists"].get<bool>());
  // The device check's own write wakes its own listener.
  int woken = 0;
  CloudAnswer change;
  // Version 0 stands for the document that is not there yet, so this listen stays open until the
  // merge below makes version 1. The merge's Await polls the same client and may already run this
  // completion, in which case the loop after it ends at once.
  client->Listen("devices", uid, 0, [&](const CloudAnswer& answer) {
    ++woken;
    change = answer;
  });
  const CloudAnswer written = Await([&](auto done) { client->MergeDocument("devices", uid, {{"D", "phone-1"}}, done); });
  EXPECT_EQ(written.body["version"], 1);
  for (int frame = 0; frame < 2000 && woken == 0; ++frame) {
    client->Poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(woken, 1);
  EXPECT_EQ(change.body["fields"], (nlohmann::json{{"D", "phone-1"}}));

  const CloudAnswer read = Await([&](auto done) { client->ReadDocument("devices", uid, done); });
  EXPECT_EQ(read.body["fields"]["D"], "phone-1");
  const CloudAnswer refused = Await([&](auto done) { client->ReadDocument("users", "someone-else", done); });
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.error, "forbidden");
  // The document is still at version 1, so the wait runs out after 100 ms and the answer is 204.
  const CloudAnswer unchanged = Await([&](auto done) { client->Listen("devices", uid, 1, done, 100); });
  EXPECT_EQ(unchanged.status, 204);
  for (const auto& answer : {signedIn, missing, written, read, refused, unchanged}) {
    EXPECT_TRUE(IsHttpDate(answer.date)) << answer.date;
  }
}

TEST_P(CloudClientTest, AccountsCommitsAndServicesBehaveAlikeOnBothKinds) {
  ASSERT_TRUE(Await([&](auto done) { client->SignUp("kind@example.com", "secret1", "Kind", done); }).ok());
  const std::string uid = client->Session()->uid;
  EXPECT_EQ(Await([&](auto done) { client->FetchAccount(done); }).body["email"], "kind@example.com");
  const CloudAnswer committed = Await([&](auto done) {
    // ifExists = false lets the commit through only while the document is missing. Both documents
    // are new, so each starts at version 1 and the answer is [1, 1].
    client->Commit({{.collection = "users", .id = uid, .merge = nlohmann::json{{"N", "Kind"}}, .ifExists = false},
                    {.collection = "devices", .id = uid, .merge = nlohmann::json{{"D", "phone"}}}},
                   done);
  });
  EXPECT_EQ(committed.body["versions"], nlohmann::json::array({1, 1}));
  EXPECT_EQ(Await([&](auto done) { client->Commit({{.collection = "users", .id = uid, .ifVersion = 7}}, done); }).error,
            "precondition_failed");
  EXPECT_EQ(Await([&](auto done) { client->FetchConfig(done); }).body["values"]["MaxLeaderboardPlayers"], 50);
  EXPECT_EQ(Await([&](auto done) { client->SendEvents({{{"name", "ProfilePressed"}}}, 0, done); }).status, 202);
  EXPECT_TRUE(Await([&](auto done) { client->RegisterPush("push-1", done); }).ok());

  ASSERT_TRUE(Await([&](auto done) { client->SignOut(done); }).ok());
  EXPECT_FALSE(client->Session());
  EXPECT_EQ(Await([&](auto done) { client->FetchAccount(done); }).status, 401);
  ASSERT_TRUE(Await([&](auto done) { client->SignIn("kind@example.com", "secret1", done); }).ok());
  EXPECT_EQ(client->Session()->uid, uid);
  ASSERT_TRUE(Await([&](auto done) { client->DeleteAccount(done); }).ok());
  EXPECT_FALSE(client->Session());
  // The same address and password signed in a few steps earlier; 401 now shows that the account
  // went, not just the session.
  EXPECT_EQ(Await([&](auto done) { client->SignIn("kind@example.com", "secret1", done); }).status, 401);
}

TEST_P(CloudClientTest, ARememberedSessionWorksInTheNextRunAndRefreshesItself) {
  ASSERT_TRUE(Await([&](auto done) { client->SignInAnonymously(done); }).ok());
  const CloudSession remembered = *client->Session();
  ASSERT_TRUE(Await([&](auto done) { client->MergeDocument("users", remembered.uid, {{"N", "Guest123"}}, done); }).ok());
  client.reset();  // the game quits

  client = MakeClient();
  client->RestoreSession(remembered);
  EXPECT_EQ(Await([&](auto done) { client->ReadDocument("users", remembered.uid, done); }).body["fields"]["N"],
            "Guest123");
  // A dead access token is renewed once with the refresh token, and the request goes through.
  CloudSession stale = remembered;
  // Only the access token is spoiled; the refresh token is still unused, so the client can renew
  // the session behind the read and repeat it.
  stale.idToken = "expired-token";
  client->RestoreSession(stale);
  EXPECT_TRUE(Await([&](auto done) { client->ReadDocument("users", remembered.uid, done); }).ok());
  EXPECT_NE(client->Session()->idToken, "expired-token");
  EXPECT_NE(client->Session()->refreshToken, remembered.refreshToken);

  // Calls that find the token dead together share one refresh: a refresh token works only once.
  CloudSession renewed = *client->Session();
  renewed.idToken = "expired-again";
  client->RestoreSession(renewed);
  int answered = 0, ok = 0;
  // All three are asked for before the next Poll, so they carry the same dead token. Were each to
  // refresh by itself, the second would present a refresh token already used, and ok would stay
  // below 3.
  for (int i = 0; i < 3; ++i) {
    client->ReadDocument("users", remembered.uid, [&](const CloudAnswer& answer) {
      ++answered;
      ok += answer.ok();
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (answered < 3 && std::chrono::steady_clock::now() < deadline) {
    client->Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(ok, 3);
  ASSERT_TRUE(client->Session().has_value()) << "still signed in";
  EXPECT_TRUE(Await([&](auto done) { client->ReadDocument("users", remembered.uid, done); }).ok());
}

// Polls until the held-back answer has come from the transport.
bool AwaitHeld(testing::HeldBackCloudClient& held) {
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (held.HeldAnswers() == 0 && std::chrono::steady_clock::now() < deadline) {
    held.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return held.HeldAnswers() > 0;
}

TEST_P(CloudClientTest, ASignInAnsweredAfterANewerSignInOrSignOutLeavesTheSessionToTheNewer) {
  testing::HeldBackCloudClient held(std::move(client));
  std::string newerUid;
  // The order of the rounds matters: the sign-up's session is still in place when the second round
  // starts, so ForgetSession has something to end and the expected uid turns from newerUid to
  // empty.
  for (const bool newerIsSignIn : {true, false}) {
    SCOPED_TRACE(newerIsSignIn ? "an e-mail sign-in asked for meanwhile" : "a sign-out meanwhile");
    held.HoldBack("/v1/auth/anonymous");
    std::optional<CloudAnswer> late;
    held.SignInAnonymously([&](const CloudAnswer& answer) { late = answer; });
    ASSERT_TRUE(AwaitHeld(held));
    if (newerIsSignIn) {
      ASSERT_TRUE(Await([&](auto done) { held.SignUp("newer@example.com", "secret1", "Ann", done); }, &held).ok());
      newerUid = held.Session()->uid;
    } else {
      held.ForgetSession();
    }
    int heard = 0;
    // Set after the newer request has changed the session, so the count covers only what the late
    // answer does. It refers to a local of this round, hence the reset at the end of the loop
    // body.
    held.SetSessionListener([&](const std::optional<CloudSession>&) { ++heard; });
    held.Release();
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!late && std::chrono::steady_clock::now() < deadline) held.Poll();
    ASSERT_TRUE(late.has_value());
    EXPECT_TRUE(IsSuperseded(*late));
    EXPECT_FALSE(late->ok());
    EXPECT_EQ(heard, 0) << "the session did not change";
    EXPECT_EQ(held.Session() ? held.Session()->uid : "", newerIsSignIn ? newerUid : "");
    held.SetSessionListener({});
  }
}

// The read meets a 401, which starts a refresh whose answer is held; a sign-up then replaces the
// session before that answer is let go. The renewed tokens belong to the old uid, so storing them
// would put the player back into the earlier account.
TEST_P(CloudClientTest, ARefreshAnsweredAfterANewSignInLeavesTheNewSession) {
  testing::HeldBackCloudClient held(std::move(client));
  ASSERT_TRUE(Await([&](auto done) { held.SignInAnonymously(done); }, &held).ok());
  CloudSession stale = *held.Session();
  const std::string oldUid = stale.uid;
  stale.idToken = "expired-token";
  held.RestoreSession(stale);
  held.HoldBack("/v1/auth/refresh");
  std::optional<CloudAnswer> read;
  held.ReadDocument("users", oldUid, [&](const CloudAnswer& answer) { read = answer; });
  ASSERT_TRUE(AwaitHeld(held));
  ASSERT_TRUE(Await([&](auto done) { held.SignUp("after-refresh@example.com", "secret1", "Bo", done); }, &held).ok());
  const std::string newUid = held.Session()->uid;
  held.Release();
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (!read && std::chrono::steady_clock::now() < deadline) held.Poll();
  ASSERT_TRUE(read.has_value());
  // A repeat under the new account's token would ask for another user's document, which the server
  // refuses with 403, so 401 also shows that no repeat was made.
  EXPECT_EQ(read->status, 401) << "the old sign-in's call fails as it stands";
  ASSERT_TRUE(held.Session().has_value());
  EXPECT_EQ(held.Session()->uid, newUid);
}

class HttpCloudClientFaultTest : public ::testing::Test {};

TEST_F(HttpCloudClientFaultTest, ALostConnectionFailsOnceAndALaterRequestGoesThrough) {
  CloudTestServer server(Engine::Sqlite);
  HttpCloudClient client(server.Process().BaseUrl());
  int signedIn = 0;
  client.SignInAnonymously([&](const CloudAnswer&) { ++signedIn; });
  for (int frame = 0; frame < 5000 && signedIn == 0; ++frame) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(client.Session());
  const std::string uid = client.Session()->uid;
  // Written past the client, straight to the server, to bring the document to version 1; the
  // listen below, given version 1, then has nothing to report and stays open.
  ASSERT_EQ(server.Call("PATCH", "/v1/docs/devices/" + uid, {{"merge", {{"D", "a"}}}}, client.Session()->idToken).status,
            200);

  std::vector<CloudAnswer> answers;
  client.Listen("devices", uid, 1, [&](const CloudAnswer& answer) { answers.push_back(answer); }, 20000);
  // Gives the listen time to reach the server, so the kill cuts a request under way instead of
  // refusing a new connection.
  std::this_thread::sleep_for(200ms);
  server.Process().Kill();  // mid-request
  for (int frame = 0; frame < 5000 && answers.empty(); ++frame) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  for (int frame = 0; frame < 50; ++frame) client.Poll();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].failed);
  EXPECT_EQ(answers[0].error, "network");

  int refused = 0;
  // A failure adds 1 and a real answer 100, so the total tells them apart.
  client.ReadDocument("devices", uid, [&](const CloudAnswer& answer) { refused += answer.failed ? 1 : 100; });
  for (int frame = 0; frame < 5000 && refused == 0; ++frame) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(refused, 1) << "nobody listens: Failed, once";

  server.Restart();
  CloudAnswer later;
  client.ReadDocument("devices", uid, [&](const CloudAnswer& answer) { later = answer; });
  // A failed answer has status 0 and would not end the loop, so leaving it early means the
  // restarted server answered. The document and the session outlive the kill.
  for (int frame = 0; frame < 5000 && later.status == 0; ++frame) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(later.body["fields"]["D"], "a");
}

}  // namespace
}  // namespace platform::cloud
