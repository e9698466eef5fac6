#include "shell/menu/OptionsUI.h"

#include "shell/menu/PlatformServices.h"
#include "shell/modes/RulesUI.h"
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

  Press("TermsOfServices", 0.1);
  EXPECT_TRUE(log().Contains("Open web address: " + PlatformServices::Current().termsOfServiceUrl));
  Press("PrivacyPolicy", 0.1);
  EXPECT_TRUE(log().Contains("Open web address: " + PlatformServices::Current().privacyPolicyUrl));
  Press("SpinWheel", 0.1);
  EXPECT_TRUE(log().Contains("Screen \"SpinWheel\" is not available yet"));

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
