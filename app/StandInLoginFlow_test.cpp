// The sign-in stand-ins' login screen in the running app on its embedded backend: the social login
// typed into it signs the player in as a new account, and closing it cancels.
#include <chrono>
#include <optional>
#include <thread>

#include "accounts/profile/ProfileHandler.h"
#include "accounts/server/ServerHandler.h"
#include "app/testing/ScreenShooter.h"

namespace quorrel {
namespace {

class StandInLoginFlow : public testing::ScreenShooter {
 protected:
  // Starts the social sign-in; the answer lands in result.
  void StartSocialSignIn() {
    result.reset();
    ServerHandler::Instance()->LoginAsFacebook([this](ResponseType given) { result = given; });
    ASSERT_TRUE(harness.RunUntil([&] { return harness.Find("SignIn") != nullptr; }, 2));
  }
  bool Answered() {
    return harness.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the backend answers on its thread
          return result.has_value();
        },
        30);
  }

  std::optional<ResponseType> result;
};

TEST_P(StandInLoginFlow, TheTypedSocialLoginSignsInANewAccount) {
  OpenMenu();
  StartSocialSignIn();
  Shoot("standin_login_empty");
  ASSERT_TRUE(harness.Tap("SignIn"));
  harness.Step();
  Shoot("standin_login_incomplete");
  ASSERT_TRUE(harness.Tap("Login"));
  harness.Type("ann");
  ASSERT_TRUE(harness.Tap("Password"));
  harness.Type("network-password");
  harness.Step();
  Shoot("standin_login_typed");
  ASSERT_TRUE(harness.Tap("SignIn"));
  ASSERT_TRUE(Answered());
  EXPECT_EQ(result, ResponseType::NewUser);
  EXPECT_TRUE(ServerHandler::Instance()->IsAuthenticated());
  EXPECT_FALSE(ProfileHandler::Instance()->Profile().fbId.empty());
  EXPECT_EQ(harness.Find("SignIn"), nullptr) << "the screen closed";
}

TEST_P(StandInLoginFlow, ClosingTheLoginCancels) {
  OpenMenu();
  StartSocialSignIn();
  ASSERT_TRUE(harness.Tap("Close"));
  ASSERT_TRUE(Answered());
  EXPECT_EQ(result, ResponseType::Canceled);
  EXPECT_FALSE(ServerHandler::Instance()->IsAuthenticated());
}

INSTANTIATE_TEST_SUITE_P(Sizes, StandInLoginFlow, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
