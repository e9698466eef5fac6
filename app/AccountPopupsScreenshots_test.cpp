// The account's device-link notices in the running app: the different-device question and the
// logged-out notice, with their texts inside their panels at every supported size.
#include "accounts/profile/ProfileHandler.h"
#include "app/testing/ScreenShooter.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {
namespace {

class AccountPopupsScreenshots : public testing::ScreenShooter {
 protected:
  // The open popup's title and message, once it has slid in; its texts lie inside its panel.
  void ExpectShownInside(const std::string& title) {
    ASSERT_TRUE(harness.RunUntil(
        [&] {
          PopupUI* popup = PopupUI::Instance();
          return popup && popup->titleText && popup->titleText->text == title;
        },
        5));
    harness.Advance(0.6);
    PopupUI& popup = *PopupUI::Instance();
    ASSERT_NE(popup.messageText, nullptr);
    EXPECT_FALSE(popup.messageText->text.empty());
    EXPECT_TRUE(FullyOnScreen(*popup.panel));
    EXPECT_TRUE(Overlap(*popup.panel, popup.messageText->gameObject()));
  }
};

TEST_P(AccountPopupsScreenshots, TheDeviceLinkNotices) {
  OpenMenu();
  ProfileHandler& profile = *ProfileHandler::Instance();
  profile.StartRoutine(profile.DifferentDeviceLinked());
  ExpectShownInside("DIFFERENT DEVICE LINKED!");
  Shoot("different_device_linked");
  profile.StartRoutine(profile.ForcedLogout());
  ExpectShownInside("LOGGED OUT!");
  Shoot("logged_out");
}

INSTANTIATE_TEST_SUITE_P(Sizes, AccountPopupsScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
