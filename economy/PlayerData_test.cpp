// The profile, the wallet, the inventory and the statistics together, as the app saves and loads
// them.
#include <gtest/gtest.h>

#include <string>

#include "accounts/prefs/AppPrefs.h"
#include "economy/testing/PlayerServices.h"
#include "engine/testing/RestartableHarness.h"

namespace quorrel {
namespace {

// Each test gets its own harness and a set of player services started on it. The harness is
// declared first because the services are built from it, and members are initialised in order of
// declaration.
class PlayerDataTest : public ::testing::Test {
 protected:
  engine::RestartableHarness harness;
  PlayerServices services = PlayerServices::Start(*harness);

  // Starts the services anew on the restarted harness; the old ones in the services member are not
  // replaced, so tests read the returned set afterwards.
  PlayerServices Restart() { return PlayerServices::Start(harness.Restart()); }
};

// Changes a value in each part, saves once and expects all of them after a restart.
TEST_F(PlayerDataTest, ARestartRestoresProfileWalletInventoryAndStatistics) {
  services.profile->Profile().name = "Ria";
  services.profile->AddExperience(1200);
  ASSERT_TRUE(Global::DebitCurrency(CurrencyType::Coins, 40));
  ASSERT_TRUE(Global::CreditCurrency(CurrencyType::Rupees, 9));
  services.inventory->ConsumeItem(InventoryHandler::C_Room);
  services.inventory->PurchaseItem(InventoryHandler::C_LegendaryScratch, 2);
  services.stats->AddGamePlayed(false, GameMode::LAN);
  services.stats->AddEventPlayed(4);
  ASSERT_TRUE(services.profile->SaveProfile());

  const PlayerServices again = Restart();
  EXPECT_EQ(again.profile->Profile().name, "Ria");
  // Of the 1200 experience points 1000 went into reaching level 2, leaving 200.
  EXPECT_EQ(again.profile->Profile().level, 2);
  EXPECT_EQ(again.profile->Profile().exp, 200);
  // 100 starting coins less the 40 debited; cash was not touched and keeps its starting 1000.
  EXPECT_EQ(Global::Coins(), 60);
  EXPECT_EQ(Global::Cash(), 1000);
  EXPECT_EQ(Global::Rupees(), 9);
  // Entries are a letter followed by a count. One use took H from 10 to 9, and the purchase added
  // L2.
  EXPECT_EQ(again.inventory->GetPurchasedData()["II"], (UserData{"R1", "H9", "L2"}));
  EXPECT_EQ(again.stats->LanPlayed, 1);
  EXPECT_EQ(again.stats->EventsStats.at(4).played, 1);
}

TEST_F(PlayerDataTest, TheFullUserDataCarriesEveryPartUnderItsOwnKeys) {
  const UserData data = services.profile->GetFullUserData();
  for (const char* key : {"N", "E", "L", "X", "A", "F", "f", "C", "M", "R", "II", "ST"}) {
    EXPECT_TRUE(data.contains(key)) << key;
  }
  // The exact size catches a key that no part should add, which the loop above would miss.
  EXPECT_EQ(data.size(), 12u);
  // Balances travel as text, not as JSON numbers.
  EXPECT_EQ(data["M"], "1000");
}

TEST_F(PlayerDataTest, CloudDataSetsEveryPartAndAMissingBalanceStays) {
  // The cloud data below has no "R", so this balance must survive both the import and the restart.
  Global::SetBalance(CurrencyType::Rupees, 33);
  UserData cloud = ProfileInfo{.name = "Cloud"}.ToDictionary();
  cloud["C"] = "5000";
  cloud["M"] = "12";
  cloud["II"] = {"H2", "S4"};
  // Upper and lower case are separate counters: "S" is 3 here, while "s" is the 1 expected as
  // SinglePlayerWon.
  cloud["ST"] = {{"S", "3"}, {"s", "1"}, {"M", "0"}, {"m", "0"}, {"P", "0"}, {"p", "0"}, {"L", "0"}, {"l", "0"}};
  ASSERT_TRUE(services.profile->SetServerData(cloud, "uid-9"));
  EXPECT_EQ(Global::Coins(), 5000);
  EXPECT_EQ(Global::Cash(), 12);
  EXPECT_EQ(Global::Rupees(), 33);
  EXPECT_EQ(services.inventory->GetItemCount(u'S'), 4);
  EXPECT_EQ(services.stats->SinglePlayerWon, 1);

  // The test calls no save itself, yet expects the imported values after the restart.
  const PlayerServices again = Restart();
  EXPECT_EQ(again.profile->Profile().name, "Cloud");
  EXPECT_EQ(Global::Coins(), 5000);
  EXPECT_EQ(Global::Rupees(), 33);
  EXPECT_EQ(again.inventory->GetItemCount(u'H'), 2);
  EXPECT_EQ(AppPrefs::GetString("UserId"), "uid-9");
}

TEST_F(PlayerDataTest, AResetGivesAFreshGuestsWalletAndItems) {
  Global::CreditCurrency(CurrencyType::Cash, 500);
  services.inventory->PurchaseItem(u'G', 3);
  services.stats->AddGameWon(true, GameMode::Default);
  // The reset only changes what is in memory until the save below, and must undo the cash, items
  // and win added above.
  services.profile->LoadDefaultData();
  ASSERT_TRUE(services.profile->SaveProfile());

  const PlayerServices again = Restart();
  EXPECT_EQ(Global::Cash(), 1000);
  EXPECT_EQ(Global::Coins(), 100);
  EXPECT_EQ(again.inventory->GetPurchasedData()["II"], (UserData{"R1", "H10"}));
  EXPECT_EQ(again.stats->SinglePlayerWon, 0);
}

TEST_F(PlayerDataTest, ADamagedStoredBlockGivesItsDefaultsAndTheRestLoads) {
  const std::string name = services.profile->Profile().name;
  services.inventory->PurchaseItem(u'S', 5);
  services.stats->AddGamePlayed(true, GameMode::Default);
  ASSERT_TRUE(services.profile->SaveProfile());
  // Two kinds of damage: here valid JSON with a text where the list belongs, and next a text that
  // breaks off in the middle.
  AppPrefs::SetString("Inventory", R"({"II": "S5"})");
  AppPrefs::SetString("Stats", "{\"ST\": ");
  // The damaged blocks have to be in the file before the restart, as that is where they are read
  // from again.
  ASSERT_TRUE(AppPrefs::Flush());

  const PlayerServices again = Restart();
  EXPECT_EQ(again.inventory->GetPurchasedData()["II"], (UserData{"R1", "H10"}));
  EXPECT_EQ(again.stats->TotalPlayed(), 0);
  EXPECT_TRUE(harness->device().GetLog().Contains("The stored block Stats is damaged"));
  // The profile's own block was left intact, so damage elsewhere must not cost the player the
  // name.
  EXPECT_EQ(again.profile->Profile().name, name);
}

// The file's hash has no key, so anyone can make one that passes: a crafted block must neither
// crash the start (deep nesting exhausts the stack of any recursive walk) nor flood the log.
TEST_F(PlayerDataTest, CraftedBlocksLoadAsTheirDefaultsWithShortLogLines) {
  const std::string name = services.profile->Profile().name;
  ASSERT_TRUE(services.profile->SaveProfile());
  // nested(2) gives "[[]]": well-formed JSON whose only oddity is its depth.
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  AppPrefs::SetString("Inventory", R"({"II": )" + nested(100000) + "}");
  // The nesting is shallow here; the 50000-digit event key alone must get the block refused.
  AppPrefs::SetString("Stats", R"({"ST": {"E": {")" + std::string(50000, '7') + R"(": {}}}})");
  ASSERT_TRUE(AppPrefs::Flush());

  const PlayerServices again = Restart();
  EXPECT_EQ(again.inventory->GetPurchasedData()["II"], (UserData{"R1", "H10"}));
  EXPECT_EQ(again.profile->Profile().name, name);
  EXPECT_TRUE(harness->device().GetLog().Contains("The stored block Inventory is damaged (nested too deeply)"));
  EXPECT_TRUE(harness->device().GetLog().Contains("The stored block Stats is damaged (a key is too long)"));

  // Within the limits, a bad entry is skipped and quoted by its first bytes only.
  AppPrefs::SetString("Inventory", R"({"II": ["S2", )" + nested(14) + R"(, ")" + std::string(60000, 'x') + R"("]})");
  ASSERT_TRUE(AppPrefs::Flush());
  const PlayerServices third = Restart();
  // The good entry ahead of the two bad ones still counts.
  EXPECT_EQ(third.inventory->GetItemCount(u'S'), 2);
  EXPECT_TRUE(harness->device().GetLog().Contains(R"(the saved entry "[[[[[[[[[[[[[[]]]]]]]]]]]]]]" is not)"));
  // The 60000-byte entry would show up here if a log line quoted it in full.
  for (const auto& line : harness->device().GetLog().Lines()) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
}

}  // namespace
}  // namespace quorrel
