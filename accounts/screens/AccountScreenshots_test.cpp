// Each account screen drawn offscreen at the supported sizes: the profile with its statistics
// page and in every shipped language, the rename screen, the login and registration screens
// (platform sign-in hidden).
#include <thread>

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/EditNameUI.h"
#include "accounts/screens/LoginUI.h"
#include "accounts/screens/ProfileUI.h"
#include "accounts/screens/RegistrationUI.h"
#include "accounts/statistics/StatsHandler.h"
#include "app/testing/ScreenShooter.h"
#include "engine/ui/Image.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/ShippedLanguages.h"

namespace quorrel {
namespace {

// Every test starts from the open menu with the same saved profile, so the pictures differ only by
// screen, size and language.
class AccountScreenshots : public testing::ScreenShooter {
 protected:
  void SetUp() override {
    // A fatal failure inside OpenMenu returns from that call alone; the macro stops SetUp too,
    // before the handlers are used.
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ProfileInfo& profile = ProfileHandler::Instance()->Profile();
    // At 21 characters this is one more than CleanName lets through, so the layout is drawn with a
    // name slightly longer than the limit.
    profile.name = "Sunflower Meadow Club";
    profile.email = "sunflower.meadow@example.com";
    profile.level = 12;
    profile.exp = 4321;
    ASSERT_TRUE(ProfileHandler::Instance()->SaveProfile());
  }
  // The screen's panel lies on the screen, and the picture is not blank there.
  void ExpectDrawn(const engine::GameObject& screen) {
    const engine::GameObject* panel = screen.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(FullyOnScreen(*panel));
    const SDL_Color middle = At(engine::Harness::CentreOf(*panel));
    // The three channels add up to at most 765, so only a nearly black centre fails.
    EXPECT_GT(middle.r + middle.g + middle.b, 30);
  }
};

TEST_P(AccountScreenshots, TheProfileAndItsStatistics) {
  StatsHandler::Instance()->SinglePlayerPlayed = 15230;
  StatsHandler::Instance()->SinglePlayerWon = 7120;
  StatsHandler::Instance()->EventsStats[0] = {.played = 4, .won = 2};
  ProfileInfo& profile = ProfileHandler::Instance()->Profile();
  // The social picture needs both an id and the avatar choice, and both are saved before the
  // screen opens.
  profile.fbId = "1000000000000042";
  profile.avatar.id = ProfileAvatar::kSocialPicture;
  ASSERT_TRUE(ProfileHandler::Instance()->SaveProfile());
  ProfileUI* screen = ProfileUI::ShowUI();
  ASSERT_NE(screen, nullptr);
  engine::GameObject* avatar = screen->gameObject().Find("Panel/Sections/ProfileSection/Card/Avatar");
  ASSERT_NE(avatar, nullptr);
  const engine::Image* image = avatar->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  // The picture arrives while frames run; shooting earlier could catch the avatar without it.
  ASSERT_TRUE(harness.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the backend answers on its own thread
        return image->sprite.starts_with("Runtime/");
      },
      10));
  harness.Advance(0.6);
  Shoot("account_profile");
  ExpectDrawn(screen->gameObject());
  // The stand-in's silhouette is light on a colour: the avatar's centre top is the light head.
  engine::Vec2 corners[4];
  avatar->Rect().WorldCorners(corners);
  // Corners 0 and 2 are opposite, so this is the middle across and 62% of the way from the first
  // to the second: between 100 and 200 that is 162.
  const SDL_Color head = At({(corners[0].x + corners[2].x) / 2, corners[0].y + (corners[2].y - corners[0].y) * 0.62f});
  EXPECT_GT(head.r, 200);
  EXPECT_GT(head.g, 200);
  // A sprite path alone does not prove that the picture was drawn, so the log is checked as well.
  EXPECT_FALSE(harness.device().GetLog().Contains("Cannot draw the picture"));
  ASSERT_TRUE(TapWhenShown("StatsView"));
  harness.Advance(0.3);
  Shoot("account_statistics");
  ExpectDrawn(screen->gameObject());
}

// One screen is kept open through all languages, so its texts have to change in place. The
// language code in the picture's name keeps the shots apart.
TEST_P(AccountScreenshots, TheProfileInEveryShippedLanguage) {
  ProfileUI* screen = ProfileUI::ShowUI();
  ASSERT_NE(screen, nullptr);
  for (const ShippedLanguage& language : ShippedLanguages()) {
    ASSERT_TRUE(LocalizationController::Instance()->SetLanguage(language.code));
    harness.Advance(0.6);
    Shoot("account_profile_" + std::string(language.code));
    ExpectDrawn(screen->gameObject());
  }
}

TEST_P(AccountScreenshots, RenameLoginAndRegistration) {
  // The profile stays open beneath the three screens that follow.
  ASSERT_NE(ProfileUI::ShowUI(), nullptr);
  harness.Advance(0.6);
  struct Shot {
    const char* name;
    // Kept as a function so that each screen is created on its turn, after the previous one has
    // been removed.
    std::function<engine::GameObject*()> open;
  };
  const Shot shots[] = {
      {"account_rename", [] { auto* s = EditNameUI::ShowUI(); return s ? &s->gameObject() : nullptr; }},
      {"account_login", [] { auto* s = LoginUI::ShowUI(); return s ? &s->gameObject() : nullptr; }},
      {"account_registration", [] { auto* s = RegistrationUI::ShowUI(); return s ? &s->gameObject() : nullptr; }},
  };
  for (const Shot& shot : shots) {
    engine::GameObject* screen = shot.open();
    ASSERT_NE(screen, nullptr) << shot.name;
    harness.Advance(0.6);
    Shoot(shot.name);
    ExpectDrawn(*screen);
    // Passes when the button is missing as well as when it is inactive.
    EXPECT_FALSE(screen->Find("Panel/AppleLogin") && screen->Find("Panel/AppleLogin")->ActiveInHierarchy());
    if (ScreenManager* manager = ScreenManager::Instance()) {
      // Without the removal, the next screen would be opened on top of this one.
      if (auto* base = screen->GetComponentInChildren<ScreenBase>()) manager->RemoveScreen(*base);
    }
    harness.Advance(0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AccountScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
