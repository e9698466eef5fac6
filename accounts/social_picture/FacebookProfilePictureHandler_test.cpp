/*
 * Runs the picture handler against a cloud client. Each test builds a PictureRun, a device world
 * with the cloud connection and the handler, asks for a picture through LoadFBPicture and steps
 * the engine until the callback has filled an Answer. The suite shares one server, except for the
 * failure test, which kills its server and so starts its own.
 */
#include "accounts/social_picture/FacebookProfilePictureHandler.h"

#include <gtest/gtest.h>

#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimePictures.h"
#include "engine/testing/Harness.h"
#include "server/cloud/testing/CloudTestServer.h"

namespace quorrel {
namespace {

struct Answer {
  // Tells a callback that never came (0) from one that came with empty texts, and shows a callback
  // that came twice.
  int calls = 0;
  std::string userId;
  std::string picture;
};

// A device with the run's cloud connection (to a server, or embedded) and the picture handler.
struct PictureRun {
  // The harness must stay declared before the scope: members are built in order, and the scope
  // takes the harness's device.
  engine::Harness harness{{.name = "social-picture"}};
  engine::DeviceScope scope{harness.device()};
  FacebookProfilePictureHandler* pictures = nullptr;

  explicit PictureRun(const std::string& setting) {
    auto client = OpenCloudClient(setting, harness.DataDir());
    // ADD_FAILURE marks the test as failed but does not leave the constructor, so the connection
    // below is added only when there is a client.
    if (!client) ADD_FAILURE() << client.error().message;
    engine::GameObject& services = engine::DeviceWorld().Create("Services");
    if (client) services.AddComponent<CloudConnection>(std::move(client).value(), !setting.empty());
    pictures = &services.AddComponent<FacebookProfilePictureHandler>();
    harness.Step();
  }
  // The callback holds the Answer by reference, so the Answer must live until the last step that
  // could still deliver to it.
  FacebookProfilePictureHandler::Completion Into(Answer& answer) {
    return [&answer](const std::string& id, const std::string& picture) {
      ++answer.calls;
      answer.userId = id;
      answer.picture = picture;
    };
  }
  // Steps until done holds (a second without one): an HTTP answer arrives on the client's thread.
  void Settle(const std::function<bool()>& done = nullptr) {
    (void)harness.RunUntil(
        [&] {
          // Gives the client's thread real time to work between the steps. Without a condition the
          // lambda stays false and the run lasts to its limit.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return done && done();
        },
        done ? 20 : 1);
  }
};

class SocialPictureTest : public ::testing::Test {
 protected:
  // One server serves the whole suite. The hook is static and runs before the first fixture object
  // exists, hence the static pointer, which the teardown deletes and clears.
  static void SetUpTestSuite() { server = new cloud::testing::CloudTestServer(cloud::testing::Engine::Sqlite); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static cloud::testing::CloudTestServer* server;
};
cloud::testing::CloudTestServer* SocialPictureTest::server = nullptr;

TEST_F(SocialPictureTest, APictureIsDownloadedOnceAndKeptForTheRunWithEitherKindOfBackend) {
  // The empty setting is the embedded backend. Each pass builds its own PictureRun, so the second
  // cannot be answered from the first handler's cache.
  for (const std::string& setting : {server->Process().BaseUrl(), std::string()}) {
    PictureRun run(setting);
    Answer first;
    run.pictures->LoadFBPicture("1000000000000042", run.Into(first));
    run.Settle([&] { return first.calls > 0; });
    ASSERT_EQ(first.calls, 1) << (setting.empty() ? "embedded" : setting);
    EXPECT_EQ(first.userId, "1000000000000042");
    const std::string* bytes = engine::RuntimePictures::Current().Find(first.picture);
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(engine::RuntimePictures::LooksLikePng(*bytes));

    Answer cached;
    // There is no Settle after this call, so the count of 1 holds only if the callback ran inside
    // LoadFBPicture.
    run.pictures->LoadFBPicture("1000000000000042", run.Into(cached));
    EXPECT_EQ(cached.calls, 1) << "the cached picture comes at once";
    EXPECT_EQ(cached.picture, first.picture);
    EXPECT_EQ(engine::RuntimePictures::Current().Size(), 1u);
  }
}

TEST_F(SocialPictureTest, IdsThatAreNotTheNetworksAreNeverAsked) {
  PictureRun run(server->Process().BaseUrl());
  // Covers an empty id, path and query characters, letters, and 21 digits: being all digits is not
  // enough, the length counts too.
  for (const char* id : {"", "12/../../v1/config", "12?x=1", "abc", "123456789012345678901"}) {
    Answer answer;
    run.pictures->LoadFBPicture(id, run.Into(answer));
    // Waits the full time, so that an answer arriving late would still be counted.
    run.Settle();
    EXPECT_EQ(answer.calls, 0) << id;
  }
  EXPECT_EQ(engine::RuntimePictures::Current().Size(), 0u);
}

TEST_F(SocialPictureTest, AFailedDownloadCallsNothingBackAndTheNextTryCanSucceed) {
  cloud::testing::CloudTestServer own(cloud::testing::Engine::Sqlite);
  PictureRun run(own.Process().BaseUrl());
  // Killed only after the run has opened its client, so that the failure falls on the download and
  // not on the opening.
  own.Process().Kill();
  Answer failed;
  run.pictures->LoadFBPicture("77", run.Into(failed));
  // A failed download makes no callback, so the log line is what tells the test that the attempt
  // is over.
  run.Settle([&] { return run.harness.device().GetLog().Contains("Social picture of 77 not received"); });
  EXPECT_EQ(failed.calls, 0);
  EXPECT_EQ(run.pictures->Cached("77"), "");

  own.Restart();
  Answer retried;
  // The same handler and client ask again, so this also relies on the restarted server answering
  // at the address the run was given.
  run.pictures->LoadFBPicture("77", run.Into(retried));
  run.Settle([&] { return retried.calls > 0; });
  EXPECT_EQ(retried.calls, 1);
  EXPECT_FALSE(run.pictures->Cached("77").empty());
}

}  // namespace
}  // namespace quorrel
