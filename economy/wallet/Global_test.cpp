/*
 * Runs the wallet and its "not enough" prompt on a harness device and checks balances, return
 * values, sounds and log lines. The fixture creates the component that loads the balances, then
 * swaps the sound hook for a recorder, so a test can tell a silent refusal from a completed
 * payment. Each test gets its own harness, so the balances one test leaves behind do not reach the
 * next.
 */
#include "economy/wallet/Global.h"

#include <gtest/gtest.h>

#include "accounts/prefs/AppPrefs.h"
#include "economy/EconomyHooks.h"
#include "economy/wallet/WalletPrompts.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

class WalletTest : public ::testing::Test {
 protected:
  WalletTest() {
    // The constructor body runs after harness and scope are built, which is needed here: both the
    // component and the hooks belong to the device that scope has made current.
    engine::DeviceWorld().Create("Global").AddComponent<Global>();
    EconomyHooks::Current().playSound = [this](const std::string& clip, const std::string& source) {
      sounds.push_back(clip + "@" + source);
    };
  }
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
  std::vector<std::string> sounds;
};

TEST_F(WalletTest, ANewWalletHoldsTheDefaults) {
  EXPECT_EQ(Global::Coins(), 100);
  EXPECT_EQ(Global::Cash(), 1000);
  EXPECT_EQ(Global::Rupees(), 0);
  EXPECT_EQ(Global::Balance(CurrencyType::None), 0);
}

TEST_F(WalletTest, DebitsAndCreditsTakeOnlyWhatTheyCan) {
  struct Case {
    const char* what;
    bool debit;
    CurrencyType currency;
    std::int32_t balance, amount;
    bool done;
    std::int32_t after;
  };
  // The rows sit on both sides of each limit. 250 from 250 leaves 0, while 250 from 249 is
  // refused. At the top, INT32_MAX - 5 takes a credit of 5 exactly, and 6 would overflow by one. A
  // None row must start from 0, since SetBalance cannot store anything for it.
  const Case cases[] = {
      {"exact balance", true, CurrencyType::Coins, 250, 250, true, 0},
      {"one short", true, CurrencyType::Coins, 249, 250, false, 249},
      {"plenty", true, CurrencyType::Rupees, 10, 3, true, 7},
      {"zero debit (a free action)", true, CurrencyType::Cash, 10, 0, true, 10},
      {"zero debit of an empty balance", true, CurrencyType::Rupees, 0, 0, true, 0},
      {"zero debit in None", true, CurrencyType::None, 0, 0, false, 0},
      {"negative debit", true, CurrencyType::Cash, 10, -5, false, 10},
      {"None debit", true, CurrencyType::None, 0, 1, false, 0},
      {"credit", false, CurrencyType::Cash, 10, 5, true, 15},
      {"credit to the top", false, CurrencyType::Coins, INT32_MAX - 5, 5, true, INT32_MAX},
      {"overflowing credit", false, CurrencyType::Coins, INT32_MAX - 5, 6, false, INT32_MAX - 5},
      {"zero credit", false, CurrencyType::Rupees, 3, 0, false, 3},
      {"negative credit", false, CurrencyType::Rupees, 3, -1, false, 3},
  };
  for (const Case& c : cases) {
    Global::SetBalance(c.currency, c.balance);
    sounds.clear();
    const bool done = c.debit ? Global::DebitCurrency(c.currency, c.amount) : Global::CreditCurrency(c.currency, c.amount);
    EXPECT_EQ(done, c.done) << c.what;
    EXPECT_EQ(Global::Balance(c.currency), c.after) << c.what;
    // A completed row plays exactly one sound and a refused one plays none, so a refusal that
    // still made the coin sound would fail here.
    EXPECT_EQ(sounds, done ? std::vector<std::string>{"CoinWin@Coins"} : std::vector<std::string>{}) << c.what;
  }
  // A credit in None plays the sound and changes nothing.
  sounds.clear();
  EXPECT_TRUE(Global::CreditCurrency(CurrencyType::None, 50));
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_FALSE(Global::SetBalance(CurrencyType::Cash, -1));
}

TEST_F(WalletTest, NotEnoughAsksThroughThePopupHookAndYesOpensTheCurrencyScreen) {
  std::vector<TwoButtonPrompt> prompts;
  std::vector<CurrencyType> screens;
  // The test's hooks hold references to its local vectors, so they must not be called after the
  // test body ends.
  EconomyHooks::Current().showTwoButtonPopup = [&](const TwoButtonPrompt& prompt) { prompts.push_back(prompt); };
  EconomyHooks::Current().openCurrencyScreen = [&](CurrencyType currency) { screens.push_back(currency); };
  bool declined = false;
  WalletPrompts::OnNotEnough(CurrencyType::Rupees, [&] { declined = true; });
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].title, "NOT ENOUGH RUPEES");
  EXPECT_EQ(prompts[0].message,
            "You don't have enough rupees to purchase this item. Would you like to purchase some rupees?");
  // Nothing presses the buttons of a recorded prompt, so the test calls the two callbacks itself,
  // as a popup would.
  prompts[0].onYes();
  EXPECT_EQ(screens, std::vector<CurrencyType>{CurrencyType::Rupees});
  prompts[0].onNo();
  EXPECT_TRUE(declined);
}

TEST_F(WalletTest, WithoutScreensTheRequestsAreLogged) {
  // Clearing the whole set also drops the fixture's sound recorder, so popup, currency screen and
  // sound all fall back to the log.
  EconomyHooks::Current() = {};
  WalletPrompts::OnNotEnough(CurrencyType::Coins);
  WalletPrompts::NotEnoughPrompt(CurrencyType::Cash).onYes();
  Global::CreditCurrency(CurrencyType::Cash, 1);
  const engine::Log& log = harness.device().GetLog();
  EXPECT_TRUE(log.Contains("Popup NOT ENOUGH COINS: You don't have enough coins"));
  EXPECT_TRUE(log.Contains("Currency screen for Cash"));
  EXPECT_TRUE(log.Contains("Sound CoinWin on Coins"));
}

TEST_F(WalletTest, StoredAndReceivedBalancesAreChecked) {
  // One bad and two good stored values: -20 is refused and Coins takes its default of 100, Cash is
  // accepted although stored as text, and Rupees is read as it is.
  AppPrefs::SetInt("Coins", -20);
  AppPrefs::SetString("Cash", "777");
  AppPrefs::SetInt("Rupees", 4);
  Global::LoadPrefs();
  EXPECT_EQ(Global::Coins(), 100);
  EXPECT_EQ(Global::Cash(), 777);
  EXPECT_EQ(Global::Rupees(), 4);
  EXPECT_TRUE(harness.device().GetLog().Contains("The stored balance Coins (-20) is below 0"));

  const UserData cloud = {{"C", "55"}, {"M", "-1"}};  // "R" absent
  // A bad or absent member leaves that balance alone instead of resetting it: Cash stays 777 after
  // "-1", and Rupees stays 4 without an "R".
  Global::TakeFrom(cloud);
  EXPECT_EQ(Global::Coins(), 55);
  EXPECT_EQ(Global::Cash(), 777);
  EXPECT_EQ(Global::Rupees(), 4);
  UserData data;
  Global::AddTo(data);
  EXPECT_EQ(data, (UserData{{"C", "55"}, {"M", "777"}, {"R", "4"}}));
}

}  // namespace
}  // namespace quorrel
