/*
 * Drives the inventory screens on a simulated phone by taps, scratches and time steps, then checks
 * both the inventory's counts and the texts on screen. The tests cover using a card from the list,
 * opening an item's information, rows growing while the list is open, and a list with nothing to
 * show. Cells are looked up again through CellOf after each change, because a rebuild replaces
 * them.
 */
#include <gtest/gtest.h>

#include "economy/inventory/screens/ItemInfoPopup.h"
#include "economy/inventory/screens/ItemsInventoryUI.h"
#include "economy/scratch/ScratchCardInfoPopup.h"
#include "economy/testing/RewardServices.h"
#include "economy/testing/ScratchRubbing.h"
#include "engine/ui/Text.h"

namespace quorrel {
namespace {

// GoogleTest builds a new fixture for each test, so each begins with its own phone and what one
// test buys or uses is not meant to reach the next.
class ItemsInventoryTest : public ::testing::Test {
 protected:
  InventoryHandler& Inventory() { return *InventoryHandler::Instance(); }
  ItemsInventoryUI& Open() {
    ItemsInventoryUI* screen = ItemsInventoryUI::ShowUI();
    EXPECT_NE(screen, nullptr);
    harness().Advance(0.8);  // faded in
    return *screen;
  }
  static std::string TextAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->Find(path) : nullptr;
    const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  static std::size_t VisibleCells(ItemsInventoryUI& screen) {
    std::size_t visible = 0;
    // Only these seven ids are counted; a cell for another item would go unnoticed here.
    for (ItemId id : {u'R', u'H', u'S', u'G', u'L', u'M', u'X'}) {
      if (engine::GameObject* cell = screen.CellOf(id); cell && cell->ActiveInHierarchy()) ++visible;
    }
    return visible;
  }
  // Returns false when the item has no cell. The time after the tap lets the popup that it opens,
  // or the change it causes, settle before the test goes on.
  bool TapCell(ItemsInventoryUI& screen, ItemId id) {
    engine::GameObject* cell = screen.CellOf(id);
    if (!cell) return false;
    harness().Tap(engine::Harness::CentreOf(*cell));
    harness().Advance(0.8);
    return true;
  }

  testing::RewardPhone phone;
  engine::Harness& harness() { return phone.harness(); }
};

TEST_F(ItemsInventoryTest, UsingAScratchCardFromTheListDropsItsCountOnceAndTheListFollows) {
  // Only the golden cards are bought here; the 1 and 10 expected below for R and H are what the
  // player holds from the start.
  ASSERT_TRUE(Inventory().PurchaseItem(InventoryHandler::C_GoldenScratch, 2));
  ItemsInventoryUI& list = Open();
  EXPECT_EQ(TextAt(list.CellOf(u'R'), "Count"), "1");
  EXPECT_EQ(TextAt(list.CellOf(u'H'), "Count"), "10");
  EXPECT_EQ(TextAt(list.CellOf(u'G'), "Count"), "2");
  EXPECT_FALSE(list.gameObject().Find("Panel/Empty")->ActiveSelf());

  ASSERT_TRUE(TapCell(list, u'G'));
  ASSERT_NE(ScratchCardInfoPopup::Instance(), nullptr) << "a scratch card opens its scratch popup";
  ASSERT_TRUE(harness().Tap("PaidScratch"));
  // The prize is drawn some time after the tap, so the test waits for it, up to the limit of 3,
  // before it scratches.
  ASSERT_TRUE(harness().RunUntil(
      [] { return ScratchCardUnlockUI::Instance() && ScratchCardUnlockUI::Instance()->DrawnPrize().has_value(); }, 3));
  harness().Step();
  ScratchCardUnlockUI& scratch = *ScratchCardUnlockUI::Instance();
  testing::Rub(harness(), scratch, 0.4f, 0.45f, 0.45f, 0.55f);  // the first touch on the prize uses the card
  harness().Step();
  // Two cards were bought and the first touch on the prize uses one: 2 - 1 = 1.
  EXPECT_EQ(Inventory().GetItemCount(u'G'), 1);
  testing::Rub(harness(), scratch, 0.0f, 1.0f);
  ASSERT_TRUE(scratch.IsCollected());
  harness().Step();
  EXPECT_EQ(Inventory().GetItemCount(u'G'), 1) << "used once, whatever the scratching after";
  ASSERT_TRUE(harness().Tap("OK"));
  harness().Advance(1);
  EXPECT_EQ(ScratchCardUnlockUI::Instance(), nullptr);
  EXPECT_EQ(TextAt(list.CellOf(u'G'), "Count"), "1") << "the list shows the new count once it is back";
}

TEST_F(ItemsInventoryTest, OtherItemsOpenTheirInformationAndNewItemsFillRowsWhileOpen) {
  ItemsInventoryUI& list = Open();
  // R and H, held from the start.
  EXPECT_EQ(VisibleCells(list), 2u);
  ASSERT_TRUE(TapCell(list, u'R'));
  ItemInfoPopup* info = ItemInfoPopup::Instance();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TextAt(&info->gameObject(), "Panel/Title"), "RENAME CARD");
  EXPECT_EQ(TextAt(&info->gameObject(), "Panel/Description"), Inventory().GetItem(u'R')->description);
  engine::GameObject* close = info->gameObject().Find("Panel/Close");
  ASSERT_NE(close, nullptr);
  harness().Tap(engine::Harness::CentreOf(*close));
  harness().Advance(0.8);
  EXPECT_EQ(ItemInfoPopup::Instance(), nullptr) << "closing destroys it";

  // A prize paid over the open list: five more kinds make two rows of four, the last one half used.
  for (ItemId id : {u'S', u'L', u'M', u'X'}) ASSERT_TRUE(Inventory().PurchaseItem(id, 1200));
  // The seventh kind: R and H, the four bought above and G. Rows of four then hold four and three,
  // which leaves slot 3 of the second row unused.
  ASSERT_TRUE(Inventory().PurchaseItem(u'G'));
  // One step is enough, because the list's Update sees that the holdings differ and rebuilds.
  harness().Step();
  EXPECT_EQ(VisibleCells(list), 7u);
  EXPECT_EQ(TextAt(list.CellOf(u'S'), "Count"), "1,200");
  engine::GameObject* lastRow = list.CellOf(u'G')->Parent();
  ASSERT_NE(lastRow, nullptr);
  EXPECT_FALSE(lastRow->Child(3)->ActiveSelf()) << "the leftover cell of the last row is hidden";
}

TEST_F(ItemsInventoryTest, AnEmptyInventoryAndUnknownStoredItemsShowTheNote) {
  // Each entry is an id followed by its count. R and H are given as 0 explicitly because the saved
  // list is read over the defaults, which hold some of both; Q has no catalogue entry.
  const UserData stored = {{"II", {"R0", "H0", "Q5"}}};
  Inventory().SetPurchasedData(&stored);
  EXPECT_TRUE(harness().device().GetLog().Contains("is not in the catalogue; it is ignored"));
  EXPECT_EQ(Inventory().GetItemCount(u'Q'), 5) << "kept for a catalogue that knows it";
  ItemsInventoryUI& list = Open();
  EXPECT_EQ(VisibleCells(list), 0u);
  EXPECT_EQ(list.CellOf(u'Q'), nullptr);
  EXPECT_TRUE(list.gameObject().Find("Panel/Empty")->ActiveSelf());
  // The zero counts and the unknown item must all be written back, so that a load followed by a
  // save loses nothing.
  EXPECT_EQ(Inventory().GetPurchasedData()["II"], UserData({"R0", "H0", "Q5"})) << "and saved as it came";
}

}  // namespace
}  // namespace quorrel
