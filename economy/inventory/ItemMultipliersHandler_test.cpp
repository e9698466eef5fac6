/*
 * Follows multiplier cards through a match: attaching and detaching, use at match start, and
 * restoring after a rejoin. The fixture owns one M and three X, and records analytics names.
 * Attached ids and stored preferences belong to the device, so a fresh harness per test keeps them
 * apart. The expected lists are compared in order, since attachment order is kept.
 */
#include "economy/inventory/ItemMultipliersHandler.h"

#include <gtest/gtest.h>

#include "accounts/prefs/AppPrefs.h"
#include "common/AnalyticsController.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

// The authored catalogue has the cash multiplier 'M' and the experience multiplier 'X'.
class MultipliersTest : public ::testing::Test {
 protected:
  MultipliersTest() {
    AnalyticsController::SetSink([this](std::string_view name) { events.emplace_back(name); });
    // One M means a single use exhausts it, while three X leave a visible remainder after use.
    inventory.PurchaseItem(u'M', 1);
    inventory.PurchaseItem(u'X', 3);
  }
  // The declaration order is needed: the handler is created on the device that the scope makes
  // current, and the scope takes that device from the harness.
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
  InventoryHandler& inventory = engine::DeviceWorld().Create("Inventory").AddComponent<InventoryHandler>();
  std::vector<std::string> events;
};

TEST_F(MultipliersTest, OneCardPerCategoryOnlyWhenOwned) {
  EXPECT_FALSE(ItemMultipliersHandler::Apply(u'G'));  // not a multiplier
  EXPECT_FALSE(ItemMultipliersHandler::Apply(u'Q'));  // not in the catalogue
  ASSERT_TRUE(ItemMultipliersHandler::Apply(u'M'));
  EXPECT_FALSE(ItemMultipliersHandler::Apply(u'M'));  // its category is taken
  // With a cash multiplier attached only experience cards are offered.
  EXPECT_EQ(ItemMultipliersHandler::WantedCategories(), std::vector<ItemCategory>{ItemCategory::XPMultiplier});
  EXPECT_EQ(ItemMultipliersHandler::OfferableCards(), std::vector<const ItemInfo*>{inventory.GetItem(u'X')});
  ASSERT_TRUE(ItemMultipliersHandler::Apply(u'X'));
  EXPECT_TRUE(ItemMultipliersHandler::WantedCategories().empty());
  // The answer is the catalogue's own record, so pointers are compared, not contents.
  EXPECT_EQ(ItemMultipliersHandler::GetMultiplier(ItemCategory::CashMultiplier), inventory.GetItem(u'M'));

  EXPECT_TRUE(ItemMultipliersHandler::Remove(u'M'));
  EXPECT_FALSE(ItemMultipliersHandler::Remove(u'M'));
  EXPECT_EQ(ItemMultipliersHandler::AppliedMultipliers(), std::vector<ItemId>{u'X'});
  EXPECT_EQ(ItemMultipliersHandler::GetMultiplier(ItemCategory::CashMultiplier), nullptr);

  ItemMultipliersHandler::Reset();
  // Uses the only M. Its category is free at this point, so the refusal below comes from the count
  // alone.
  inventory.ConsumeItem(u'M');
  EXPECT_FALSE(ItemMultipliersHandler::Apply(u'M'));  // none left
}

TEST_F(MultipliersTest, MatchStartUsesUpOnlyTheCardsStillOwned) {
  ASSERT_TRUE(ItemMultipliersHandler::Apply(u'M'));
  ASSERT_TRUE(ItemMultipliersHandler::Apply(u'X'));
  // M stays attached but its count is now 0, so Consume passes over it.
  inventory.ConsumeItem(u'M');  // gone before the match loads
  // Drops the event from using M by hand, leaving only what Consume reports.
  events.clear();
  ItemMultipliersHandler::Consume();
  // X goes from 3 to 2: attaching took nothing, and Consume took one.
  EXPECT_EQ(inventory.GetItemCount(u'X'), 2);
  EXPECT_EQ(AppPrefs::GetString("AppliedMultipliers"), "X");
  EXPECT_EQ(events, (std::vector<std::string>{"ItemConsumed_XPMultiplier", "MultiplierCount_1"}));
  // The list stays until the match ends.
  EXPECT_EQ(ItemMultipliersHandler::AppliedMultipliers(), (std::vector<ItemId>{u'M', u'X'}));

  ItemMultipliersHandler::Reset();
  EXPECT_TRUE(ItemMultipliersHandler::AppliedMultipliers().empty());
  EXPECT_EQ(AppPrefs::GetString("AppliedMultipliers"), "");
  events.clear();
  // With nothing attached the number used is 0, so not even a count event is sent.
  ItemMultipliersHandler::Consume();
  EXPECT_TRUE(events.empty());
}

TEST_F(MultipliersTest, ARejoinRestoresTheStoredCards) {
  // The stored order is X before M, the reverse of the purchases, which shows that the text
  // decides the order of the list.
  AppPrefs::SetString("AppliedMultipliers", "XM");
  ItemMultipliersHandler::Load();
  EXPECT_EQ(ItemMultipliersHandler::AppliedMultipliers(), (std::vector<ItemId>{u'X', u'M'}));

  ItemMultipliersHandler::Reset();
  // Only the first X is kept. The second finds its category taken, G is no multiplier, Q is not in
  // the catalogue, and the last byte cannot start an id, which ends the reading.
  AppPrefs::SetString("AppliedMultipliers", "XXGQ\xFF");
  ItemMultipliersHandler::Load();
  EXPECT_EQ(ItemMultipliersHandler::AppliedMultipliers(), std::vector<ItemId>{u'X'});
  EXPECT_TRUE(harness.device().GetLog().Contains("cannot be attached"));

  // X is still attached from the load above, and an empty stored text leaves it there.
  AppPrefs::SetString("AppliedMultipliers", "");
  ItemMultipliersHandler::Load();
  EXPECT_EQ(ItemMultipliersHandler::AppliedMultipliers(), std::vector<ItemId>{u'X'});
}

}  // namespace
}  // namespace quorrel
