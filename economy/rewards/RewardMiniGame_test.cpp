/*
 * Plays the advert game through its popups with simulated adverts and checks the amounts, the
 * wallet, the messages and the result codes. The fixture collects each result in results and each
 * reported payout in earned, so a test can tell when the game ended and how often it paid. The
 * drawn amount is random, so tests compare against what was reported instead of a fixed number.
 */
#include "economy/rewards/RewardMiniGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "economy/EconomyHooks.h"
#include "economy/testing/RewardServices.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {
namespace {

class RewardMiniGameTest : public ::testing::Test {
 protected:
  // The advert runs 6 seconds and can be closed after 2, so closing it at 3 seconds is early and
  // closing it at 7 comes after its end.
  RewardMiniGameTest() {
    behaviour.lengthSeconds = 6;
    behaviour.closeAfterSeconds = 2;
    EconomyHooks::Current().freeCurrencyEarned = [this](std::int32_t amount, CurrencyType currency) {
      earned.push_back({amount, currency});
    };
  }
  void Start(CurrencyType currency) {
    harness().Advance(1);  // an advert has loaded
    RewardMiniGame::Show([this](ResultCode code) { results.push_back(code); }, currency);
    harness().Advance(0.5);
  }
  void TapInPopup(std::string_view button) {
    ASSERT_NE(PopupUI::Instance(), nullptr);
    ASSERT_TRUE(harness().Tap(button));
    harness().Advance(1);  // the popup's action runs once it has slid out
  }
  void WatchAndClose(double seconds) {
    harness().Advance(seconds);
    ASSERT_TRUE(harness().Tap("AdvertClose"));
    harness().Step(3);
  }
  std::string Message() const { return PopupUI::Instance() && PopupUI::Instance()->messageText ? PopupUI::Instance()->messageText->text : ""; }

  testing::RewardPhone phone;
  engine::Harness& harness() { return phone.harness(); }
  // Initialised from phone, so it has to stay declared after it.
  platform::ads::AdvertBehaviour& behaviour = platform::ads::AdvertBehaviour::Of(phone.harness().device());
  std::vector<ResultCode> results;
  std::vector<std::pair<std::int32_t, CurrencyType>> earned;
};

// Tests each limit and a value just past it: 0.87 still pays 5 coins and 0.8701 pays 10. Rupees
// must follow the cash amounts.
TEST(RewardMiniGameAmounts, TheSmallestAmountIsTheUsualOne) {
  struct Case {
    float v;
    std::int32_t coins, cash;
  };
  for (const Case c : {Case{0.0f, 5, 20}, Case{0.87f, 5, 20}, Case{0.8701f, 10, 50}, Case{0.97f, 10, 50}, Case{0.9701f, 25, 150}}) {
    EXPECT_EQ(RewardMiniGame::AmountFor(CurrencyType::Coins, c.v), c.coins) << c.v;
    EXPECT_EQ(RewardMiniGame::AmountFor(CurrencyType::Cash, c.v), c.cash) << c.v;
    EXPECT_EQ(RewardMiniGame::AmountFor(CurrencyType::Rupees, c.v), c.cash) << c.v;
  }
}

TEST_F(RewardMiniGameTest, AWatchedAdvertPaysOnceSavesAndSaysWhat) {
  const std::int32_t coins = Global::Coins();
  Start(CurrencyType::Coins);
  EXPECT_EQ(Message(), RewardMiniGame::OfferText(CurrencyType::Coins));
  EXPECT_NE(Message().find("<color=#E2CF71FF>25</color> coins."), std::string::npos);
  TapInPopup("Yes");
  WatchAndClose(7);
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0].second, CurrencyType::Coins);
  EXPECT_EQ(Global::Coins(), coins + earned[0].first);
  // The plain number matches the comma-formatted one because coin amounts are at most 25.
  EXPECT_EQ(Message(), "You have received " + std::to_string(earned[0].first) + " Coins.");
  EXPECT_TRUE(results.empty()) << "the game ends when the notice goes";
  // One second longer than the notice, so that its destroy action, which reports the result, has
  // run.
  harness().Advance(RewardMiniGame::kNoticeSeconds + 1);
  EXPECT_EQ(results, std::vector<ResultCode>{ResultCode::VideoFinished});
  // A restart reads the player's state back, so coins that were only in memory would be missing.
  phone.Restart();
  EXPECT_EQ(Global::Coins(), coins + earned[0].first) << "saved at once";
}

TEST_F(RewardMiniGameTest, AnAdvertClosedEarlyOffersTheGameAgainAndNoAdvertSaysSo) {
  const std::int32_t cash = Global::Cash();
  Start(CurrencyType::Cash);
  TapInPopup("Yes");
  behaviour.fills = false;  // the advert loaded after this one will fail
  WatchAndClose(3);
  // Closing early ends nothing: the same offer returns and results stays empty. The second "Yes"
  // then finds no advert, and only that notice's end brings VideoNotAvailable, with cash
  // unchanged.
  EXPECT_EQ(Message(), RewardMiniGame::OfferText(CurrencyType::Cash)) << "offered again";
  EXPECT_TRUE(results.empty());
  harness().Advance(1);
  TapInPopup("Yes");
  EXPECT_EQ(Message(), RewardMiniGame::kNotAvailableText);
  harness().Advance(RewardMiniGame::kNoticeSeconds + 1);
  EXPECT_EQ(results, std::vector<ResultCode>{ResultCode::VideoNotAvailable});
  EXPECT_EQ(Global::Cash(), cash);
  EXPECT_TRUE(earned.empty());

  results.clear();
  Start(CurrencyType::Coins);
  // Refusing ends the game without a notice, so the result is there as soon as the popup has gone.
  TapInPopup("No");
  EXPECT_EQ(results, std::vector<ResultCode>{ResultCode::UserDenied});
}

}  // namespace
}  // namespace quorrel
