// The reward screens at the supported sizes, over the real menu: the daily bonus on day 4, the
// daily gift, the wheel mid-spin, a scratch card half scratched, the currency screen, the advert
// mini game and the advert itself, a reward popup, and the inventory list reached from the menu.
#include "accounts/prefs/AppPrefs.h"
#include "app/testing/ScreenShooter.h"
#include "economy/bonuses/DailyRewards.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/screens/ItemsInventoryUI.h"
#include "economy/rewards/RewardPopupUI.h"
#include "economy/rewards/RewardPopups.h"
#include "economy/scratch/ScratchCardEffect.h"
#include "economy/scratch/ScratchCardUnlockUI.h"
#include "engine/ui/Text.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {
namespace {

// Walks the reward screens as a player would and photographs them, checking along the way that
// prizes are paid and panels fit the screen. The tests start at the menu, put the inventory or the
// saved day into the state they need, then open a screen by its opener name or by a tap. Waits are
// in harness time, and their lengths decide which moment of an animation is caught. Steps within a
// test build on each other: the wheel, for instance, appears because the daily bonus was closed.
class RewardScreenshots : public testing::ScreenShooter {
 protected:
  // Returns void because ASSERT_TRUE requires it; a failure leaves this helper, not the calling
  // test. The wait lets the screen finish appearing before a shot or a tap.
  void Open(std::string_view name, std::string argument = {}) {
    ASSERT_TRUE(ScreenOpeners::Current().Open(name, {.argument = std::move(argument)}));
    harness.Advance(0.8);
  }
  // A missing day, caption or text component gives an empty string, so the caller's comparison
  // fails with a readable message instead of dereferencing null.
  std::string CollectCaption(std::string_view day) {
    engine::GameObject* object = harness.Find(day);
    engine::GameObject* caption = object ? object->Find("Collect/Caption") : nullptr;
    const auto* text = caption ? caption->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "";
  }
  // The screen's panel lies on the screen.
  void ExpectOnScreen(std::string_view root) {
    engine::GameObject* screen = harness.Find(root);
    ASSERT_NE(screen, nullptr) << root;
    engine::GameObject* panel = screen->Find("Panel");
    // A screen without a child called "Panel" is measured by its root object.
    EXPECT_TRUE(FullyOnScreen(panel ? *panel : *screen)) << root;
  }
};

TEST_P(RewardScreenshots, TheDailyBonusOnDayFourAndTheGift) {
  OpenMenu();
  // The stored day counts from zero: 2 means Day3 was the last collected, so after StartNewDay the
  // card to collect is Day4.
  AppPrefs::SetInt(DailyRewards::kLastCollectedBonusDayKey, 2);
  DailyRewards::StartNewDay();
  Open(ScreenOpeners::kDailyBonus);
  ExpectOnScreen("DailyBonusUI");
  Shoot("daily_bonus_day4");
  engine::GameObject* today = harness.Find("Day4");
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(CollectCaption("Day4"), "COLLECT");
  EXPECT_EQ(CollectCaption("Day3"), "COLLECTED");
  EXPECT_EQ(CollectCaption("Day5"), "WAIT FOR IT");
  // The count is taken before the tap and compared as a difference, so golden cards already owned
  // do not matter.
  const std::int32_t golden = InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_GoldenScratch);
  engine::GameObject* collect = today->Find("Collect");
  ASSERT_NE(collect, nullptr);
  // Other day cards have a "Collect" child too, so the tap goes to the centre of the one found
  // under Day4.
  harness.Tap(engine::Harness::CentreOf(*collect));
  harness.Advance(0.3);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_GoldenScratch), golden + 1) << "day 4 pays a golden card";
  ASSERT_TRUE(harness.Tap("Close"));
  harness.Advance(1);
  EXPECT_NE(harness.Find("SpinWheelUI"), nullptr) << "the day's free spin follows";
  Shoot("wheel_free_spin");

  ASSERT_TRUE(harness.Tap("Spin"));
  // Two seconds in, the wheel is still turning; five more bring it to rest and the prize popup up.
  harness.Advance(2);
  Shoot("wheel_mid_spin");
  harness.Advance(5);
  ASSERT_NE(RewardPopupUI::Instance(), nullptr) << "the prize follows the spin";
  Shoot("reward_popup_wheel");
  ASSERT_TRUE(TapWhenShown("Close"));  // collects
  harness.Advance(1);
  ASSERT_TRUE(TapWhenShown("Close"));  // the wheel
  harness.Advance(1);

  Open(ScreenOpeners::kDailyGift);
  ExpectOnScreen("DailyGiftUI");
  Shoot("daily_gift");
}

TEST_P(RewardScreenshots, AScratchCardHalfScratched) {
  OpenMenu();
  ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(InventoryHandler::C_SilverScratch, 1));
  // The argument must be the id of a scratch card; for another item the opener logs a warning and
  // shows nothing.
  Open(ScreenOpeners::kScratchCard, "S");
  Shoot("scratch_info");
  ASSERT_TRUE(TapWhenShown("Scratch"));
  harness.Advance(0.3);
  ScratchCardUnlockUI* screen = ScratchCardUnlockUI::Instance();
  ASSERT_NE(screen, nullptr);
  // Scratching waits until the prize has been drawn, since there is nothing to reveal before that.
  ASSERT_TRUE(harness.RunUntil([&] { return screen->DrawnPrize().has_value(); }, 3));
  // Rows lie 0.03 apart from 0.05 to about 0.53, seventeen in all, each with points 0.02 apart
  // across the width. That clears roughly half the card, which is expected to be enough to reveal
  // the reward.
  for (float y = 0.05f; y < 0.55f; y += 0.03f) {
    for (float x = 0.05f; x < 0.95f; x += 0.02f) screen->scratch->ScratchAt({x, y});
  }
  // One frame lets the scratches reach the picture.
  harness.Step();
  Shoot("scratch_half");
  EXPECT_TRUE(screen->rewardRevealed);
}

TEST_P(RewardScreenshots, TheCurrencyScreenTheMiniGameAndTheAdvert) {
  OpenMenu();
  Open(ScreenOpeners::kCurrency, "Coins");
  ExpectOnScreen("CurrencyScreenUI");
  Shoot("currency_coins");
  ASSERT_TRUE(TapWhenShown("Watch"));
  harness.Advance(0.6);
  Shoot("mini_game");
  ASSERT_TRUE(TapWhenShown("Yes"));
  // Three seconds catches the advert running; thirteen more, sixteen in all, bring it to the point
  // where it can be closed.
  harness.Advance(3);
  ASSERT_NE(harness.Find("RewardedAdvert"), nullptr);
  Shoot("advert");
  harness.Advance(13);
  Shoot("advert_done");
  ASSERT_TRUE(TapWhenShown("AdvertClose"));
  harness.Advance(0.6);
  Shoot("mini_game_paid");
}

TEST_P(RewardScreenshots, ALevelUpRewardPopup) {
  OpenMenu();
  RewardPopups::OfferLevelUp(5);
  harness.Advance(0.6);
  Shoot("reward_popup_level_up");
  // The winner's prize is offered while the level-up popup is still open; collecting that one
  // makes way for it.
  RewardPopups::OfferGameWinner();
  RewardPopupUI::Instance()->Collect();
  harness.Advance(0.6);
  Shoot("reward_popup_winner");
}

TEST_P(RewardScreenshots, TheInventoryFromTheMenu) {
  OpenMenu();
  // Four-digit counts show whether large numbers fit their cells.
  for (ItemId id : {u'S', u'G', u'L', u'M', u'X'}) ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(id, 1250));
  engine::GameObject* button = harness.Find("Inventory");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(FullyOnScreen(*button));
  for (const char* other : {"Replays", "Options", "Version"}) {
    // A neighbour that is absent from the menu is passed over.
    if (engine::GameObject* neighbour = harness.Find(other)) EXPECT_FALSE(Overlap(*button, *neighbour)) << other;
  }
  Shoot("menu_inventory_button");
  ASSERT_TRUE(TapWhenShown("Inventory"));
  harness.Advance(0.8);
  ExpectOnScreen("ItemsInventoryUI");
  Shoot("inventory");
  ItemsInventoryUI* list = ItemsInventoryUI::Instance();
  ASSERT_NE(list, nullptr);
  // The cell is found by item id, so the test does not depend on the order of the list.
  engine::GameObject* cell = list->CellOf(InventoryHandler::C_Room);
  ASSERT_NE(cell, nullptr);
  harness.Tap(engine::Harness::CentreOf(*cell));
  harness.Advance(0.8);
  ExpectOnScreen("ItemInfoPopup");
  Shoot("inventory_item_info");
}

// Each size gets a fresh fixture, so purchases and saved days do not carry over between runs.
INSTANTIATE_TEST_SUITE_P(Sizes, RewardScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
