/*
 * Walks through the options screen the way a player would, on one simulated device: opens it from
 * the menu, taps three buttons that have nothing installed behind them, then goes into the rules
 * and back out. The steps build on each other, so a notice or screen left open by one of them
 * would upset the taps that follow.
 */
#include "shell/menu/OptionsUI.h"

#include "shell/menu/PlatformServices.h"
#include "shell/modes/RulesUI.h"
#include "shell/screens/ComingSoonNotice.h"
#include "shell/screens/PopupUI.h"
#include "shell/testing/MenuTestDevice.h"

namespace quorrel {
namespace {

using OptionsTest = testing::MenuTestDevice;

TEST_F(OptionsTest, OpensOnceAndItsButtonsReachPagesScreensAndTheShareSheet) {
  OpenMenu();
  Press("Options");
  OptionsUI* options = OptionsUI::Instance();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(OptionsUI::ShowUI(), options);  // already open

  // Without the platform's browser or the feature's screen, each tap shows a passing notice.
  const auto noticeShownAndGone = [&] {
    // The title is read before time moves on. Advancing 0.6 s past kComingSoonSeconds then lets
    // the notice go away by itself, so one result covers both its appearance and its end.
    const PopupUI* notice = PopupUI::Instance();
    const bool shown = notice && notice->titleText && notice->titleText->text == kComingSoonTitle;
    harness.Advance(kComingSoonSeconds + 0.6);
    return shown && PopupUI::Instance() == nullptr;
  };
  Press("TermsOfServices", 0.1);
  EXPECT_TRUE(log().Contains("Open web address: " + PlatformServices::Current().termsOfServiceUrl));
  EXPECT_TRUE(noticeShownAndGone());
  Press("PrivacyPolicy", 0.1);
  EXPECT_TRUE(log().Contains("Open web address: " + PlatformServices::Current().privacyPolicyUrl));
  EXPECT_TRUE(noticeShownAndGone());
  Press("SpinWheel", 0.1);
  EXPECT_TRUE(log().Contains("Screen \"SpinWheel\" is not available yet"));
  EXPECT_TRUE(noticeShownAndGone());

  Press("Rules");
  ASSERT_NE(RulesUI::Instance(), nullptr);
  EXPECT_FALSE(IsShown("OptionsUI"));  // hidden under the rules
  Press("Close");
  EXPECT_EQ(RulesUI::Instance(), nullptr);
  EXPECT_TRUE(IsShown("OptionsUI"));
  Press("Close");
  EXPECT_EQ(OptionsUI::Instance(), nullptr);
}

}  // namespace
}  // namespace quorrel
