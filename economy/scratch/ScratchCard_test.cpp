/*
 * Exercises the scratch cards on a simulated phone, from the bare prize tables up to rubbing,
 * closing and paying on the real screens. The first test calls the draw functions directly, while
 * the others open a screen, send touches through the harness and then compare inventory, wallet
 * and owed prizes with their earlier values. The fixture records two-button questions in a list
 * instead of showing them, so a refused payment is checked by its wording. Screens expected to
 * disappear are held through a Ref, which turns false once they are gone.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "economy/EconomyHooks.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/scratch/ScratchCardEffect.h"
#include "economy/scratch/ScratchCardInfoPopup.h"
#include "economy/scratch/ScratchCardUnlockUI.h"
#include "economy/scratch/ScratchPrizeDraw.h"
#include "economy/testing/RewardServices.h"
#include "economy/testing/ScratchRubbing.h"
#include "engine/ui/Button.h"

namespace quorrel {
namespace {

class ScratchCardTest : public ::testing::Test {
 protected:
  // The phone member is constructed before this body runs, so the services are up when the hook is
  // set. Recorded questions cover nothing on the screen, so a test can go on tapping after one.
  ScratchCardTest() {
    EconomyHooks::Current().showTwoButtonPopup = [this](const TwoButtonPrompt& prompt) { asked.push_back(prompt); };
  }
  // The id has to be one the inventory knows, as the result is dereferenced directly.
  const ItemInfo& Card(ItemId id) { return *InventoryHandler::Instance()->GetItem(id); }
  std::int32_t Count(ItemId id) { return InventoryHandler::Instance()->GetItemCount(id); }

  // Returns a screen that is ready to be rubbed. The card is set right after opening because the
  // draw at the end of the fade-in depends on it.
  ScratchCardUnlockUI& OpenScratch(ItemId id) {
    ScratchCardUnlockUI* screen = ScratchCardUnlockUI::ShowUI();
    EXPECT_NE(screen, nullptr);
    screen->SetCardInfo(Card(id));
    // The draw waits for the fade-in, so time has to run until the prize exists; 3 is the limit
    // for that wait. The further step lets the screen go through one frame with its prize in
    // place.
    EXPECT_TRUE(harness().RunUntil([screen] { return screen->DrawnPrize().has_value(); }, 3));
    harness().Step();
    return *screen;
  }
  void Rub(ScratchCardUnlockUI& target, float fromY, float toY, float fromX = 0.02f, float toX = 0.98f) {
    testing::Rub(harness(), target, fromY, toY, fromX, toX);
  }

  testing::RewardPhone phone;
  engine::Harness& harness() { return phone.harness(); }
  std::vector<TwoButtonPrompt> asked;
};

TEST_F(ScratchCardTest, EachGradesDrawsStayInItsTableAndReachEveryKind) {
  struct Grade {
    ScratchGrade grade;
    std::set<PrizeKind> kinds;
  };
  // Silver and Golden reach all six kinds, whereas Legendary has no band for currency or items.
  const Grade grades[] = {
      {ScratchGrade::Silver, {PrizeKind::Currency, PrizeKind::ChatMessage, PrizeKind::Avatar, PrizeKind::DeckBack, PrizeKind::Emoticon, PrizeKind::Item}},
      {ScratchGrade::Golden, {PrizeKind::Currency, PrizeKind::ChatMessage, PrizeKind::Avatar, PrizeKind::DeckBack, PrizeKind::Emoticon, PrizeKind::Item}},
      {ScratchGrade::Legendary, {PrizeKind::ChatMessage, PrizeKind::Avatar, PrizeKind::DeckBack, PrizeKind::Emoticon}},
  };
  // These are the base amounts times the grade's multiplier: Silver uses 1, and Golden uses 5, so
  // its 2500 coins are 500 * 5 and its 1500 cash is 300 * 5.
  const std::map<ScratchGrade, std::set<std::pair<CurrencyType, std::int32_t>>> amounts{
      {ScratchGrade::Silver, {{CurrencyType::Cash, 2000}, {CurrencyType::Cash, 1000}, {CurrencyType::Cash, 500}, {CurrencyType::Cash, 300}}},
      {ScratchGrade::Golden,
       {{CurrencyType::Coins, 2500}, {CurrencyType::Coins, 500}, {CurrencyType::Coins, 400}, {CurrencyType::Coins, 250},
        {CurrencyType::Cash, 10000}, {CurrencyType::Cash, 5000}, {CurrencyType::Cash, 2500}, {CurrencyType::Cash, 1500}}}};
  // A fixed seed makes the draws the same on each run, so a failure can be repeated.
  engine::RandomSource random(3);
  for (const Grade& g : grades) {
    std::set<PrizeKind> seen;
    std::set<std::pair<CurrencyType, std::int32_t>> paid;
    // The count has to be large enough for the narrowest outcomes. Golden's 2500 coins and 10000
    // cash each own about 0.01 of the range, which is some 300 hits in 30000 draws.
    for (int i = 0; i < 30000; ++i) {
      const Prize prize = DrawScratchPrize(g.grade, random);
      seen.insert(prize.kind);
      if (prize.kind == PrizeKind::Currency) paid.insert({prize.currency, prize.amount});
      if (prize.kind != PrizeKind::Currency && prize.kind != PrizeKind::Item) {
        // The screen shows these kinds through their look, so a drawn collectible without one
        // would leave the card with no display.
        ASSERT_TRUE(PrizeLook(prize).has_value()) << prize.ToText();
      }
      if (g.grade == ScratchGrade::Legendary && prize.kind == PrizeKind::Emoticon) {
        const EmoticonInfo* emoticon = EmoticonsHandler::Instance()->GetEmoticon(prize.id);
        ASSERT_NE(emoticon, nullptr);
        EXPECT_EQ(emoticon->rarity, RarityType::Legendary);
      }
    }
    // Comparing whole sets fails on a kind that is missing as well as on one that should not
    // occur. An item prize standing in for a Legendary collectible would fail here too.
    EXPECT_EQ(seen, g.kinds) << static_cast<int>(g.grade);
    // Legendary pays no currency and therefore has no entry to compare.
    if (amounts.contains(g.grade)) {
      EXPECT_EQ(paid, amounts.at(g.grade)) << static_cast<int>(g.grade);
    }
  }
  // Strict bounds, and the golden coin step.
  EXPECT_EQ(ScratchPrizeFor(ScratchGrade::Silver, 0.7f).kind, PrizeKind::ChatMessage);
  // 0.15 - 0.1 leaves 0.05, which is above 4 steps of 0.01 but not above 7, so the base is 80 and
  // 80 * 5 gives 400.
  EXPECT_EQ(ScratchCurrencyPrize(0.15f, 0.1f, 0.1f, 5), Prize::Currency(CurrencyType::Coins, 400));
}

TEST_F(ScratchCardTest, RubbingTheMaskUsesTheCardAtTheFirstPrizeCellAndPaysOnceMostIsUncovered) {
  // Buying one first guarantees there is a card to use; the count below is taken afterwards, so
  // cards already owned do not disturb the checks.
  ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(InventoryHandler::C_GoldenScratch, 1));
  const std::int32_t cash = Global::Cash();
  const std::int32_t cards = Count(InventoryHandler::C_GoldenScratch);
  ScratchCardUnlockUI& screen = OpenScratch(InventoryHandler::C_GoldenScratch);
  ASSERT_NE(screen.scratch, nullptr);

  Rub(screen, 0.02f, 0.08f);  // along the bottom edge, clear of the prize
  EXPECT_FALSE(screen.rewardRevealed);
  EXPECT_EQ(Count(InventoryHandler::C_GoldenScratch), cards) << "scratching off the prize uses nothing";
  EXPECT_LT(screen.scratch->AlphaAt(10, 2), 255) << "but the layer is scratched there";

  Rub(screen, 0.4f, 0.45f, 0.45f, 0.55f);  // a first touch on the prize
  EXPECT_TRUE(screen.rewardRevealed);
  EXPECT_EQ(Count(InventoryHandler::C_GoldenScratch), cards - 1);
  // The drawn prize may itself be cash, so the price is checked now, while the prize is owed and
  // not yet paid.
  EXPECT_EQ(Global::Cash(), cash - Card(InventoryHandler::C_GoldenScratch).unlockCost);
  EXPECT_EQ(PendingRewards::All().size(), 1u) << "the prize is owed from the first touch";
  EXPECT_FALSE(screen.IsCollected());

  // Covers the full height to get past the 90 percent mark. Rub stops by itself once collecting
  // has cleared the scratch pointer.
  Rub(screen, 0.0f, 1.0f);
  EXPECT_TRUE(screen.IsCollected());
  EXPECT_TRUE(PendingRewards::All().empty());
  engine::GameObject* ok = screen.gameObject().Find("OK");
  ASSERT_NE(ok, nullptr);
  const auto* okButton = ok->GetComponent<engine::Button>();
  ASSERT_NE(okButton, nullptr);
  EXPECT_TRUE(okButton->interactable);
  // Reads everything back from saved data. screen, ok and okButton belong to the phone before the
  // restart and are not used after it.
  phone.Restart();
  EXPECT_EQ(Count(InventoryHandler::C_GoldenScratch), cards - 1) << "saved";
  EXPECT_TRUE(PendingRewards::All().empty());
}

TEST_F(ScratchCardTest, CloseBeforeThePrizeSpendsNothingAndAfterItPaysAtOnce) {
  ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(InventoryHandler::C_SilverScratch, 2));
  const std::int32_t cards = Count(InventoryHandler::C_SilverScratch);
  // A plain reference could not be tested after the screen is destroyed, hence the Ref.
  const engine::Ref<ScratchCardUnlockUI> unscratched = &OpenScratch(InventoryHandler::C_SilverScratch);
  ASSERT_TRUE(harness().Tap("Close"));
  harness().Advance(1);
  EXPECT_FALSE(unscratched) << "closed";
  EXPECT_EQ(Count(InventoryHandler::C_SilverScratch), cards);

  ScratchCardUnlockUI& screen = OpenScratch(InventoryHandler::C_SilverScratch);
  // A small patch in the middle: enough to touch the prize, far too little to pass 90 percent, so
  // that Close is what completes the reveal.
  Rub(screen, 0.45f, 0.5f, 0.48f, 0.52f);
  ASSERT_TRUE(screen.rewardRevealed);
  ASSERT_FALSE(screen.IsCollected());
  ASSERT_TRUE(harness().Tap("Close"));
  harness().Step(2);
  EXPECT_TRUE(screen.IsCollected()) << "Close completes the reveal";
  EXPECT_FALSE(screen.IsClosed()) << "and the screen stays until closed again";
  EXPECT_TRUE(PendingRewards::All().empty());
  EXPECT_EQ(Count(InventoryHandler::C_SilverScratch), cards - 1);
}

TEST_F(ScratchCardTest, APriceThatCannotBePaidAtTheFirstTouchGivesTheCardBack) {
  ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(InventoryHandler::C_GoldenScratch, 1));
  const std::int32_t cards = Count(InventoryHandler::C_GoldenScratch);
  const engine::Ref<ScratchCardUnlockUI> screen = &OpenScratch(InventoryHandler::C_GoldenScratch);
  // The balance drops after the screen has opened, because the price is taken at the first touch
  // and not on opening.
  Global::SetBalance(CurrencyType::Cash, 10);  // spent elsewhere meanwhile
  Rub(*screen, 0.45f, 0.5f, 0.48f, 0.52f);
  harness().Advance(1);
  EXPECT_FALSE(screen) << "the screen closes";
  // The card was consumed before the debit failed, so an unchanged count shows that it was put
  // back.
  EXPECT_EQ(Count(InventoryHandler::C_GoldenScratch), cards);
  EXPECT_EQ(Global::Cash(), 10);
  EXPECT_TRUE(PendingRewards::All().empty());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "NOT ENOUGH CASH");
  EXPECT_EQ(asked[0].message, "You don't have enough cash to scratch this card. Would you like to purchase some cash?");
}

TEST_F(ScratchCardTest, TheInformationPopupAsksForThePriceItCannotCover) {
  const ItemInfo& legendary = Card(InventoryHandler::C_LegendaryScratch);
  // The price is read from the card, so the test holds if the cost changes.
  Global::SetBalance(legendary.unlockCurrency, 0);
  const engine::Ref<ScratchCardInfoPopup> popup = ScratchCardInfoPopup::ShowUI(legendary);
  ASSERT_TRUE(popup);
  harness().Advance(0.5);
  ASSERT_TRUE(harness().Tap("PaidScratch"));
  harness().Step(2);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "NOT ENOUGH RUPEES");
  // The popup refuses by itself, before any scratch screen is created.
  EXPECT_EQ(ScratchCardUnlockUI::Instance(), nullptr);

  // A balance exactly equal to the price has to be enough. The same popup is tapped again, so it
  // must have stayed open after the refusal.
  Global::SetBalance(legendary.unlockCurrency, legendary.unlockCost);
  ASSERT_TRUE(harness().Tap("PaidScratch"));
  harness().Advance(1);
  EXPECT_NE(ScratchCardUnlockUI::Instance(), nullptr);
  EXPECT_FALSE(popup) << "the information popup goes";
}

}  // namespace
}  // namespace quorrel
