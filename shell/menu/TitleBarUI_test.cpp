/*
 * Checks the title bar against a wallet and screen openers supplied by the tests. Hooks and
 * openers go in before OpenMenu, so the bar finds them when it starts; the tests then change the
 * wallet or press buttons and let time pass.
 */
#include "shell/menu/TitleBarUI.h"

#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/testing/MenuTestDevice.h"

namespace quorrel {
namespace {

class TitleBarTest : public testing::MenuTestDevice {
 protected:
  WalletAmounts wallet{.coins = 1250, .cash = 40, .rupees = 3};
  // The hook reads the fixture's wallet at each call, so assigning to a field of wallet is enough
  // to act as a payment.
  TitleBarTest() { MenuHooks::Current().walletAmounts = [this] { return wallet; }; }
};

TEST_F(TitleBarTest, CountersStartAtTheWalletAndCountToItsChanges) {
  OpenMenu();
  TitleBarUI& bar = *TitleBarUI::Instance();
  EXPECT_EQ(bar.coinAnimator->final, 1250);
  EXPECT_EQ(bar.coins, 1250);
  EXPECT_EQ(bar.cash, 40);
  EXPECT_EQ(bar.rupees, 3);
  EXPECT_EQ(harness.Find("Coins")->FindDeep("Amount")->GetComponent<engine::Text>()->text, "1,250");

  // The change goes from 1250 to 1260. After two frames the count must still be running, and 1.1 s
  // later it must have ended on the new amount.
  wallet.coins = 1260;
  harness.Step(2);
  EXPECT_TRUE(bar.coinAnimator->isRunning);  // counts rather than jumps
  harness.Advance(1.1);
  EXPECT_FALSE(bar.coinAnimator->isRunning);
  EXPECT_EQ(harness.Find("Coins")->FindDeep("Amount")->GetComponent<engine::Text>()->text, "1,260");
}

TEST_F(TitleBarTest, TheProfileButtonRemembersThePressHidesTheHintAndOpensTheProfile) {
  int opened = 0;
  ScreenOpeners::Current().Register(ScreenOpeners::kProfile, [&](const ScreenRequest&) { ++opened; });
  OpenMenu();
  EXPECT_TRUE(IsShown("EditProfileIcon"));

  Press("Profile");
  EXPECT_FALSE(IsShown("EditProfileIcon"));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(EventSent("ProfilePressed"));
  // Reading the settings back from storage drops values held only in memory, so the 1 found next
  // must have been written out by the press.
  settings().Load();  // it was saved
  EXPECT_EQ(settings().GetInt("ProfileIconPressed"), 1);

  OpenMenu();  // the menu again, after a match
  EXPECT_FALSE(IsShown("EditProfileIcon"));
}

TEST_F(TitleBarTest, TheCurrencyButtonsOpenTheCurrencyScreenForTheirCurrency) {
  std::vector<std::string> opened;
  ScreenOpeners::Current().Register(ScreenOpeners::kCurrency,
                                    [&](const ScreenRequest& request) { opened.push_back(request.argument); });
  OpenMenu();
  for (const char* control : {"Cash", "Coins", "Rupees"}) Press(control, 0.1);
  EXPECT_EQ(opened, (std::vector<std::string>{"Cash", "Coins", "Rupees"}));
}

TEST_F(TitleBarTest, TheTopBarClearsTheNotch) {
  device().GetWorld().SetScreenSize({2560, 1440});  // canvas scale 2
  device().GetWorld().SetSafeAreaInsets({.left = 0, .right = 0, .top = 80, .bottom = 0});
  OpenMenu();
  engine::GameObject* topBar = harness.Find("TopBar");
  ASSERT_NE(topBar, nullptr);
  EXPECT_FLOAT_EQ(topBar->Rect().anchoredPosition.y, -40);  // 80 screen pixels = 40 canvas units
  engine::Vec2 corners[4];
  topBar->Rect().WorldCorners(corners);
  // Corner 2 is a top corner, so its height must be 1440 - 80 = 1360 screen pixels, just under the
  // inset. This checks the 40-unit shift again after scaling.
  EXPECT_FLOAT_EQ(corners[2].y, 1440 - 80);
}

}  // namespace
}  // namespace quorrel
