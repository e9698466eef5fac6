/*
 * Runs the start scene on a simulated device, once with a sign-in check that the test holds open
 * and once with none, and follows the active scene by name. Time moves only through the harness,
 * which makes the short waits checkable.
 */
#include "shell/menu/StartSceneLoader.h"

#include "shell/menu/MenuHooks.h"
#include "shell/menu/PlatformServices.h"
#include "shell/testing/MenuTestDevice.h"

namespace quorrel {
namespace {

using StartSceneTest = testing::MenuTestDevice;

TEST_F(StartSceneTest, KeepsTheScreenAwakeSignsInThenLoadsTheMenu) {
  bool signedIn = false;
  double checkStartedAt = -1;
  // The check records when it began, then stays suspended until the test sets signedIn. It uses
  // its captures across that wait, so the stored lambda must stay in MenuHooks meanwhile.
  MenuHooks::Current().checkLogin = [&]() -> engine::Routine {
    checkStartedAt = device().GetClock().RealTime();
    co_await engine::WaitUntil([&] { return signedIn; });
  };
  settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
  ASSERT_TRUE(device().Scenes().LoadScene(kStartScene));
  harness.Step(2);  // the scene is built at the end of the first frame

  EXPECT_TRUE(PlatformServices::Current().keepScreenAwake);
  harness.Advance(1.0);
  // The lower bound is kFirstWait; the upper one leaves a little room for whole frames.
  EXPECT_GE(checkStartedAt, 0.1);
  EXPECT_LT(checkStartedAt, 0.2);
  EXPECT_EQ(device().Scenes().ActiveSceneName(), "start");  // the sign-in check runs to its end first

  signedIn = true;
  harness.Advance(0.2);
  EXPECT_EQ(device().Scenes().ActiveSceneName(), "menu");
  EXPECT_NE(MainMenuUI::Instance(), nullptr);
  EXPECT_EQ(*device().Scenes().NameAt(0), "start");
  EXPECT_EQ(*device().Scenes().NameAt(1), "menu");
}

TEST_F(StartSceneTest, WithoutASignInServiceTheMenuFollowsAtOnce) {
  ASSERT_TRUE(device().Scenes().LoadScene(kStartScene));
  harness.Advance(0.2);
  EXPECT_EQ(device().Scenes().ActiveSceneName(), "menu");
}

}  // namespace
}  // namespace quorrel
