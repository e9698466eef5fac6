/*
 * Exercises the item inventory through its public calls: starting counts, use and purchase,
 * loading a saved list, random draws, and paying at the store. The fixture builds a fresh device
 * with one handler per test and records the analytics event names, so a test can compare what was
 * reported with what changed. Saved state is checked as the text list under "II", which shows
 * counts and their order at once. The last test needs no device: it feeds JSON texts straight to
 * the catalogue parser and looks for the reason in the error.
 */
#include "economy/inventory/InventoryHandler.h"

#include <gtest/gtest.h>

#include <set>

#include "common/AnalyticsController.h"
#include "economy/EconomyHooks.h"
#include "economy/inventory/ItemCatalogue.h"
#include "economy/inventory/ItemPurchase.h"
#include "economy/wallet/Global.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

class InventoryTest : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so the sink writes into a live vector, and
  // events raised while the handler is created are not recorded.
  InventoryTest() {
    AnalyticsController::SetSink([this](std::string_view name) { events.emplace_back(name); });
  }
  // Members are built in the order they are declared: the scope needs the harness's device, and
  // the handler is created in the device world that the scope selects. Reordering these lines
  // would break the setup.
  engine::Harness harness;
  engine::DeviceScope scope{harness.device()};
  InventoryHandler& handler = engine::DeviceWorld().Create("Inventory").AddComponent<InventoryHandler>();
  std::vector<std::string> events;

  UserData Saved() const { return handler.GetPurchasedData()["II"]; }
};

TEST_F(InventoryTest, ANewInventoryHoldsOneRenameAndTenRoomCards) {
  ASSERT_EQ(handler.GetItems().size(), 7u) << "the authored catalogue";
  EXPECT_EQ(Saved(), (UserData{"R1", "H10"}));
  EXPECT_EQ(handler.GetItemCount(u'R'), 1);
  EXPECT_EQ(handler.GetItemCount(u'Q'), 0);
  EXPECT_EQ(handler.GetItem(u'Q'), nullptr);
  EXPECT_EQ(handler.GetPurchasableItems().size(), 7u);
}

// Covers the difference between an entry that exists at 0 and one that can be listed. The saved
// form keeps R0, while GetInventory starts with H.
TEST_F(InventoryTest, UsedUpEntriesStayAtZeroAndAreNotListed) {
  std::vector<ItemId> consumed;
  handler.SetConsumedListener([&](ItemId id) { consumed.push_back(id); });
  ASSERT_TRUE(handler.ConsumeItem(u'R'));
  EXPECT_FALSE(handler.ConsumeItem(u'R'));
  EXPECT_FALSE(handler.ConsumeItem(u'Q'));
  ASSERT_TRUE(handler.PurchaseItem(u'G', 2));
  // Refusing a count of 0 leaves G at the 2 bought above, as the saved list shows.
  EXPECT_FALSE(handler.PurchaseItem(u'G', 0));
  EXPECT_EQ(Saved(), (UserData{"R0", "H10", "G2"}));
  // Three attempts were made but only the first found an item, so the listener and the analytics
  // each hear of one use. The purchase adds no event either.
  EXPECT_EQ(consumed, std::vector<ItemId>{u'R'});
  EXPECT_EQ(events, std::vector<std::string>{"ItemConsumed_RenameCard"});

  const auto listed = handler.GetInventory();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].first->id, u'H');
  EXPECT_EQ(listed[1], (std::pair<const ItemInfo*, std::int32_t>{handler.GetItem(u'G'), 2}));
  const ItemCategory scratch[] = {ItemCategory::ScratchCard};
  EXPECT_EQ(handler.GetInventory(scratch), std::vector<const ItemInfo*>{handler.GetItem(u'G')});

  // Reading R0 back keeps the card used up.
  const UserData data = handler.GetPurchasedData();
  handler.SetPurchasedData(&data);
  EXPECT_EQ(handler.GetItemCount(u'R'), 0);
}

TEST_F(InventoryTest, TheSavedListIsReadOverTheDefaults) {
  struct Case {
    UserData list;
    UserData read;
  };
  // In each row the first list is what was saved and the second what must be held after reading
  // it. In the long row the first six elements fail: no id, no number, no whole number (twice),
  // not a text, and a byte that cannot start an id. "G-2" is readable, so it creates G at 0, and
  // S2 after it is still read. The two-byte id is kept although the catalogue has no such item.
  const Case cases[] = {
      {{"H3"}, {"R1", "H3"}},
      {{"S12"}, {"R1", "H10", "S12"}},
      {{"H0", "R0"}, {"R0", "H0"}},
      {{"G1", "G4"}, {"R1", "H10", "G4"}},  // a later duplicate wins
      {{"", "H", "Hx", "H1.5", 7, "\xFF" "3", "G-2", "S2"}, {"R1", "H10", "G0", "S2"}},
      {{"\xC3\xA9" "5"}, {"R1", "H10", "\xC3\xA9" "5"}},
      {UserData::array(), {"R1", "H10"}},
  };
  for (const Case& c : cases) {
    const UserData data = {{"II", c.list}};
    handler.SetPurchasedData(&data);
    EXPECT_EQ(Saved(), c.read) << c.list.dump();
  }
  // Moves the inventory away from the defaults first, so the check after loading null proves that
  // the old counts are dropped and not merged.
  handler.PurchaseItem(u'S');
  handler.SetPurchasedData(nullptr);
  EXPECT_EQ(Saved(), (UserData{"R1", "H10"}));
  // "R5" would be a valid element inside a list. As a bare text under "II" it is not a list, so R
  // stays at 1.
  const UserData notAList = {{"II", "R5"}};
  handler.SetPurchasedData(&notAList);
  EXPECT_EQ(Saved(), (UserData{"R1", "H10"}));
}

TEST_F(InventoryTest, DrawsFollowTheirRarity) {
  std::set<ItemId> common;
  // Gathering 200 draws in a set checks which ids can come up, not how often. The draws are
  // random, so the number must stay large enough for all three ids to turn up.
  for (int i = 0; i < 200; ++i) common.insert(handler.GetRandomDrop(RarityType::Common));
  EXPECT_EQ(common, (std::set<ItemId>{u'H', u'G', u'S'}));
  EXPECT_EQ(handler.GetRandomDrop(RarityType::Rare), u'L');
  EXPECT_EQ(handler.GetRandomDrop(RarityType::Legendary), u'R');
  EXPECT_EQ(handler.GetRandomReward(RarityType::Legendary), u'R');
  EXPECT_EQ(handler.GetRandomReward(RarityType::Rare), u'H');
}

TEST_F(InventoryTest, PayingForAnItemDebitsItsPriceOrAsks) {
  engine::DeviceWorld().Create("Global").AddComponent<Global>();
  std::vector<std::string> titles;
  // Stands in for the popup and answers no before it returns, so the decline callback has already
  // run when PayForItem comes back.
  EconomyHooks::Current().showTwoButtonPopup = [&](const TwoButtonPrompt& prompt) {
    titles.push_back(prompt.title);
    prompt.onNo();
  };
  const ItemInfo& room = *handler.GetItem(u'H');  // 5 coins
  // The balance equals the price exactly: 5 coins pay for the first card and leave 0, so the
  // second attempt must ask.
  Global::SetBalance(CurrencyType::Coins, 5);
  ASSERT_TRUE(PayForItem(room));
  GrantStorePurchase(room);
  // Ten room cards from the defaults and the one granted. Payment and grant are separate calls,
  // and the refused payment below is not followed by a grant.
  EXPECT_EQ(handler.GetItemCount(u'H'), 11);
  EXPECT_EQ(events, std::vector<std::string>{"ItemPurchased_RoomCard"});
  bool declined = false;
  EXPECT_FALSE(PayForItem(room, [&] { declined = true; }));
  EXPECT_EQ(titles, std::vector<std::string>{"NOT ENOUGH COINS"});
  EXPECT_TRUE(declined);
  // The item has the default cost of 0, so it is refused without a popup and the title count stays
  // at 1.
  EXPECT_FALSE(PayForItem(ItemInfo{.name = "Gift", .id = u'Z'}));  // not for sale: no question
  EXPECT_EQ(titles.size(), 1u);
}

TEST(ItemCatalogueTest, ABadCatalogueIsRefusedWithItsReason) {
  // The smallest catalogue that passes: the five ids the code relies on, with S, G and L as
  // scratch cards. Most cases below add one faulty record to it, so that record is what causes the
  // refusal.
  const std::string required = R"({"name":"R","id":"R"},{"name":"H","id":"H"},
      {"name":"S","id":"S","category":"ScratchCard"},{"name":"G","id":"G","category":"ScratchCard"},
      {"name":"L","id":"L","category":"ScratchCard"})";
  EXPECT_TRUE(ParseItemCatalogue("[" + required + "]", "items"));
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "must be a JSON list"},
      {"[" + required + R"(,{"name":"Again","id":"R"}])", "the id R is used twice"},
      {R"([{"name":"R","id":"R"}])", "has no item H"},
      {"[" + required + R"(,{"name":"Two","id":"XY"}])", "\"id\" must be one character"},
      {"[" + required + R"(,{"name":"Free","id":"F","cost":5}])", "a price above 0 needs a currency"},
      {"[" + required + R"(,{"name":"Neg","id":"N","currency":"Coins","cost":-5}])", "whole numbers from 0"},
      {"[" + required + R"(,{"name":"Odd","id":"O","currency":"Gold","cost":5}])", "unknown currency"},
      {"[" + required + R"(,{"id":"P"}])", "needs a \"name\""},
  };
  for (const auto& [json, reason] : cases) {
    const auto parsed = ParseItemCatalogue(json, "items");
    ASSERT_FALSE(parsed) << json;
    // Looks for part of the message only, because the path, and for a faulty record its index,
    // come before the reason.
    EXPECT_NE(parsed.error().message.find(reason), std::string::npos) << parsed.error().message;
  }
  // Takes the category away from L alone. It then reads as the default category, so the record
  // itself is valid and only the check on required items can refuse it.
  std::string notScratch = "[" + required + "]";
  const std::string legendary = R"("id":"L","category":"ScratchCard")";
  notScratch.replace(notScratch.find(legendary), legendary.size(), R"("id":"L")");
  const auto parsed = ParseItemCatalogue(notScratch, "items");
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().message.find("the item L must be a scratch card"), std::string::npos);
}

}  // namespace
}  // namespace quorrel
