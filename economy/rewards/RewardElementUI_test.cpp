/*
 * Checks the reward element on a test phone: which cells a bundle shows, and what collecting
 * changes in the inventory, the wallet and the emoticon collection. Each test places a fresh
 * element under the canvas, sets a bundle and compares the player's holdings with it.
 */
#include "economy/rewards/RewardElementUI.h"

#include <gtest/gtest.h>

#include "collections/handlers/EmoticonsHandler.h"
#include "economy/testing/RewardServices.h"

namespace quorrel {
namespace {

class RewardElementTest : public ::testing::Test {
 protected:
  RewardElementUI& Element() {
    RewardElementUI* element = RewardElementUI::Create(*harness().Find("CanvasUIRoot"));
    EXPECT_NE(element, nullptr);
    harness().Step();
    return *element;
  }
  // The coins cell is a child of "Cells" too, so it counts while active. Destroyed cells are left
  // out because they can still be listed among the children.
  std::size_t ShownCells(RewardElementUI& element) {
    std::size_t shown = 0;
    for (const auto& child : element.gameObject().Find("Cells")->Children()) shown += child->ActiveSelf() && !child->IsDestroyed() ? 1u : 0u;
    return shown;
  }
  testing::RewardPhone phone;
  engine::Harness& harness() { return phone.harness(); }
};

TEST_F(RewardElementTest, ABundleShowsACellPerEntryAndPaysOnce) {
  RewardElementUI& element = Element();
  element.SetReward({{InventoryHandler::C_SilverScratch, 1}, {InventoryHandler::C_LegendaryScratch, 2}}, 100, {});
  EXPECT_EQ(ShownCells(element), 3u) << "two item cells and the coins";
  element.SetReward({{InventoryHandler::C_GoldenScratch, 1}}, 0, {});
  EXPECT_EQ(ShownCells(element), 1u) << "the earlier cells are gone and no coins cell";
  EXPECT_TRUE(element.HasAnyRewardToCollect());

  // Sets a full bundle again and reads the balances just before collecting, so the checks measure
  // the payout alone: 100 coins and two legendary cards, even though CollectReward is called
  // twice.
  element.SetReward({{InventoryHandler::C_SilverScratch, 1}, {InventoryHandler::C_LegendaryScratch, 2}}, 100, {});
  const InventoryHandler& inventory = *InventoryHandler::Instance();
  const std::int32_t coins = Global::Coins();
  const std::int32_t legendary = inventory.GetItemCount(InventoryHandler::C_LegendaryScratch);
  EXPECT_TRUE(element.CollectReward());
  EXPECT_FALSE(element.CollectReward());
  EXPECT_EQ(Global::Coins(), coins + 100);
  EXPECT_EQ(inventory.GetItemCount(InventoryHandler::C_LegendaryScratch), legendary + 2);

  element.SetReward({}, 0, {});
  EXPECT_FALSE(element.HasAnyRewardToCollect());
}

TEST_F(RewardElementTest, AFinalRewardDrawsOneEmoticonPerCardAndGivesThemAll) {
  RewardElementUI& element = Element();
  // One card of amount 2 must become two ids and two cells; with 0 coins the coins cell stays
  // hidden and adds nothing to the count.
  element.SetFinalReward({.ScratchCards = {}, .Coins = 0, .EmoticonCards = {{RarityType::Rare, 2}}});
  ASSERT_EQ(element.DrawnEmoticons().size(), 2u);
  EXPECT_EQ(ShownCells(element), 2u);
  EXPECT_TRUE(element.CollectReward());
  const EmoticonsHandler& emoticons = *EmoticonsHandler::Instance();
  for (std::int32_t id : element.DrawnEmoticons()) {
    const EmoticonInfo* emoticon = emoticons.GetEmoticon(id);
    ASSERT_NE(emoticon, nullptr);
    EXPECT_EQ(emoticon->rarity, RarityType::Rare);
    EXPECT_TRUE(emoticons.IsPurchased(*emoticon));
  }
}

}  // namespace
}  // namespace quorrel
