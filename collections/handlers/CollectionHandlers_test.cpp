// The collection handlers over the real catalogues and the real preferences file: defaults, the
// saved form, selections and unlocking for currency, across restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "accounts/prefs/AppPrefs.h"
#include "collections/handlers/AvatarFrameHandler.h"
#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/CollectibleUnlock.h"
#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "collections/handlers/ThemesHandler.h"
#include "collections/testing/CollectionServices.h"
#include "collections/themes/ThemeSetter.h"

namespace quorrel {
namespace {

// Runs each test on a device with its own data directory. The directory outlives Restart, so
// whatever a test saved is what the next start loads.
class CollectionHandlersTest : public ::testing::Test {
 protected:
  CollectionHandlersTest() { Start(); }

  void Start() {
    // The scope is built from the harness's device and the services start last, so these three
    // steps must keep their order.
    harness = std::make_unique<engine::Harness>(engine::Harness::Options{.name = "phone", .dataDir = dataDir});
    scope = std::make_unique<engine::DeviceScope>(harness->device());
    testing::StartCollectionServices(*harness);
  }
  // The app closed and started again on the same data.
  void Restart() {
    // Torn down in the reverse order of Start, since the scope was made from the harness's device.
    // References to handlers or their catalogue entries taken before this call must not be used
    // after it.
    scope.reset();
    harness.reset();
    Start();
  }

  // These look up the instance on each call instead of keeping it, because a restart replaces the
  // handlers.
  EmoticonsHandler& Emoticons() { return *EmoticonsHandler::Instance(); }
  ChatMessageHandler& Messages() { return *ChatMessageHandler::Instance(); }
  DeckBackHandler& DeckBacks() { return *DeckBackHandler::Instance(); }
  AvatarFrameHandler& Frames() { return *AvatarFrameHandler::Instance(); }
  ThemesHandler& Themes() { return *ThemesHandler::Instance(); }
  ProfileAvatarHandler& Avatars() { return *ProfileAvatarHandler::Instance(); }

  // Keeps the order of the entries, so comparing the result checks the order as well as the ids.
  static std::vector<std::int32_t> Ids(const auto& entries) {
    std::vector<std::int32_t> ids;
    for (const auto* entry : entries) ids.push_back(entry->id);
    return ids;
  }

  // Initialised before the constructor body runs, so the path is ready when Start passes it to the
  // harness. The test's name keeps the directories of different tests apart.
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                  ("collections-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<engine::Harness> harness;
  std::unique_ptr<engine::DeviceScope> scope;

  // The directory is removed last, once the harness that uses it is gone.
  ~CollectionHandlersTest() override {
    scope.reset();
    harness.reset();
    std::filesystem::remove_all(dataDir);
  }
};

TEST_F(CollectionHandlersTest, ANewProfileStartsWithTheDefaultSelections) {
  EXPECT_EQ(Ids(Emoticons().GetSelectedEmoticons()), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Ids(Messages().GetSelectedMessages()), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(Messages().choice.unlocked.empty());
  // The unlocked list is empty, so IsPurchased can be true here only through the rule for free
  // messages.
  for (std::int32_t id = 0; id < 9; ++id) EXPECT_TRUE(Messages().IsPurchased(*Messages().GetMessage(id))) << id;
  EXPECT_EQ(DeckBacks().GetSelectedDeckBack()->id, 0);
  EXPECT_EQ(Frames().GetSelectedFrame()->id, 0);
  EXPECT_EQ(Themes().GetSelectedTheme()->id, 0);
  // The first avatar of each group stands for its group: the free one is open, the cash and the
  // earnable one are locked.
  EXPECT_FALSE(Avatars().IsLocked(Avatars().GetAvatars(false, CurrencyType::None)[0]));
  EXPECT_TRUE(Avatars().IsLocked(Avatars().GetAvatars(false, CurrencyType::Cash)[0]));
  EXPECT_TRUE(Avatars().IsLocked(Avatars().GetAvatars(true, CurrencyType::None)[0]));
}

TEST_F(CollectionHandlersTest, SelectionsAreFullAtTheirLimitAndListedInCatalogueOrder) {
  // A new profile already has 0 to 3 selected, which would leave room for only two of the six ids
  // added next.
  Emoticons().choice.selected = {};
  // Added out of order, so that the listing below can show that the catalogue decides the order
  // and not the sequence of adding.
  for (std::int32_t id : {5, 1, 4, 0, 2, 3}) ASSERT_TRUE(Emoticons().AddSelectedEmoticon(id));
  EXPECT_FALSE(Emoticons().AddSelectedEmoticon(6)) << "a seventh emoticon";
  EXPECT_EQ(Ids(Emoticons().GetSelectedEmoticons()), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  // Removing one id frees a place, so 6, refused a moment ago, is now accepted.
  Emoticons().RemoveSeletedEmoticon(4);
  EXPECT_TRUE(Emoticons().AddSelectedEmoticon(6));
  // The default selection already fills all nine places.
  EXPECT_FALSE(Messages().AddSelectedMessage(9)) << "a tenth message";
}

TEST_F(CollectionHandlersTest, TheSavedFormIsReadElementByElement) {
  // The expected lists differ because the handlers treat a missing or empty list differently:
  // emoticons return to their defaults, while messages stay empty. The order of the stored ids is
  // kept, so "5" and 4 give {5, 4}. In the case with too many, ids 0 to 7 are read and then cut to
  // the six emoticons allowed, 0 to 5.
  struct Case {
    const char* name;
    UserData data;
    std::vector<std::int32_t> emoticonsSelected, emoticonsUnlocked, messagesSelected;
  };
  const Case cases[] = {
      {"empty lists", {{"ES", UserData::array()}, {"CS", UserData::array()}}, {0, 1, 2, 3}, {0, 1, 2, 3}, {}},
      {"no selection members", UserData::object(), {0, 1, 2, 3}, {0, 1, 2, 3}, {}},
      {"decimal texts and numbers", {{"ES", {"5", 4}}, {"EU", {"7"}}, {"CS", {"2", "9"}}}, {5, 4}, {7}, {2, 9}},
      // An element that is not a whole id is skipped and the rest kept; duplicates are dropped.
      {"faulty elements", {{"ES", {"x", "1.5", "-1", "", "6", "6", 2.5, nullptr}}, {"CS", {"3", "three"}}}, {6}, {0, 1, 2, 3}, {3}},
      {"only faulty elements", {{"ES", {"x"}}}, {0, 1, 2, 3}, {0, 1, 2, 3}, {}},
      {"too many", {{"ES", {"0", "1", "2", "3", "4", "5", "6", "7"}}}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}, {}},
      {"not a list", {{"ES", "0,1"}}, {0, 1, 2, 3}, {0, 1, 2, 3}, {}},
  };
  // The handlers are not reset between cases, since SetPurchasedData replaces both lists each
  // time.
  for (const Case& c : cases) {
    Emoticons().SetPurchasedData(&c.data);
    Messages().SetPurchasedData(&c.data);
    EXPECT_EQ(Emoticons().choice.selected, c.emoticonsSelected) << c.name;
    EXPECT_EQ(Emoticons().choice.unlocked, c.emoticonsUnlocked) << c.name;
    EXPECT_EQ(Messages().choice.selected, c.messagesSelected) << c.name;
  }
  // Only null data brings the default messages back; an object without "CS" gives an empty
  // selection, as the second case shows.
  Messages().SetPurchasedData(nullptr);
  EXPECT_EQ(Messages().choice.selected.size(), 9u) << "no data at all: messages 0 to 8";

  // One map can serve three handlers because each reads its own keys. The frame's text is no
  // number, so its selection becomes 0.
  const UserData singles{{"BS", "3"}, {"BU", {"3"}}, {"AFS", "not a number"}, {"TS", "4"}, {"TU", {"4"}}};
  DeckBacks().SetPurchasedData(&singles);
  Frames().SetPurchasedData(&singles);
  Themes().SetPurchasedData(&singles);
  EXPECT_EQ(DeckBacks().choice.selected, 3);
  EXPECT_EQ(Frames().choice.selected, 0);
  EXPECT_EQ(Themes().choice.selected, 0) << "\"TS\" is not read: the theme in force is";
  EXPECT_EQ(Themes().choice.unlocked, (std::vector<std::int32_t>{4}));

  Emoticons().choice.selected.clear();
  EXPECT_FALSE(Emoticons().GetPurchasedData().contains("ES")) << "an empty selection is left out";
  // Ids are written as decimal text, so the selected 3 is saved as "3".
  EXPECT_EQ(DeckBacks().GetPurchasedData(), (UserData{{"BS", "3"}, {"BU", {"3"}}}));
  EXPECT_EQ(Frames().GetPurchasedData(), (UserData{{"AFS", "0"}})) << "the selection always, the unlocked list when any";
}

TEST_F(CollectionHandlersTest, UnlockingPaysWhenTheBalanceSufficesAndNothingOtherwise) {
  // The balance member is a marker and not an amount: below zero asks for exactly the cost,
  // anything else for one less. With a cost of 100 the two balances would be 100 and 99.
  struct Case {
    CurrencyType currency;
    std::int32_t balance;
    UnlockResult expected;
  };
  const DeckBackInfo* cash = DeckBacks().GetEmoticon(1);
  const DeckBackInfo* coins = DeckBacks().GetEmoticon(3);
  const AvatarFrameInfo* rupees = Frames().GetFrame(6);
  // Stops the test before the entries are dereferenced. The currency checks after it make sure
  // that each id still stands for the currency that the table needs.
  ASSERT_TRUE(cash && coins && rupees);
  ASSERT_EQ(cash->currency, CurrencyType::Cash);
  ASSERT_EQ(coins->currency, CurrencyType::Coins);
  ASSERT_EQ(rupees->currency, CurrencyType::Rupees);
  const auto costOf = [&](CurrencyType currency) {
    return currency == CurrencyType::Cash ? cash->cost : currency == CurrencyType::Coins ? coins->cost : rupees->cost;
  };
  for (const Case& c : {Case{CurrencyType::Cash, 0, UnlockResult::NotEnough}, Case{CurrencyType::Coins, 0, UnlockResult::NotEnough},
                        Case{CurrencyType::Rupees, 0, UnlockResult::NotEnough}, Case{CurrencyType::Cash, -1, UnlockResult::Unlocked},
                        Case{CurrencyType::Coins, -1, UnlockResult::Unlocked}, Case{CurrencyType::Rupees, -1, UnlockResult::Unlocked}}) {
    const std::int32_t cost = costOf(c.currency);
    const std::int32_t balance = c.balance < 0 ? cost : cost - 1;  // exactly enough, or one short
    ASSERT_TRUE(Global::SetBalance(c.currency, balance));
    bool granted = false;
    // A flag takes the place of a handler here: it ends up true only if grant ran and undo did not
    // follow.
    const UnlockResult result = UnlockForCurrency(c.currency, cost, [&] { granted = true; }, [&] { granted = false; });
    EXPECT_EQ(result, c.expected) << static_cast<int>(c.currency) << " " << balance;
    EXPECT_EQ(granted, c.expected == UnlockResult::Unlocked);
    // An exact payment leaves 0. A refused one leaves the balance as it was, because the debit
    // fails before anything is granted.
    EXPECT_EQ(Global::Balance(c.currency), c.expected == UnlockResult::Unlocked ? 0 : balance);
  }
}

TEST_F(CollectionHandlersTest, AnUnlockAndItsPaymentSurviveARestartTogether) {
  const DeckBackInfo& back = *DeckBacks().GetEmoticon(2);
  // The extra 50 makes the debit visible after the restart: cost + 50 - cost leaves 50, so neither
  // an unsaved nor a doubled payment would pass.
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Cash, back.cost + 50));
  ASSERT_FALSE(DeckBacks().IsPurchased(back));
  // A copy of the whole choice, which the undo callback captures by value and can put back in one
  // assignment.
  const auto before = DeckBacks().choice;
  ASSERT_EQ(UnlockForCurrency(back.currency, back.cost, [&] { DeckBacks().PurchaseDeckBack(back.id); },
                              [&, before] { DeckBacks().choice = before; }),
            UnlockResult::Unlocked);
  // From here on back refers to an entry of the destroyed handler, so the deck back is looked up
  // again.
  Restart();
  EXPECT_TRUE(DeckBacks().IsPurchased(*DeckBacks().GetEmoticon(2)));
  EXPECT_EQ(Global::Balance(CurrencyType::Cash), 50);
}

TEST_F(CollectionHandlersTest, AnUnlockThatCannotBeSavedIsUndoneAndRefunded) {
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Coins, 500));
  // Shows that saving works before the obstacle is set up, so that the NotSaved below comes from
  // the obstacle.
  ASSERT_TRUE(ProfileHandler::Instance()->SaveLocally());
  // The preferences file cannot be replaced: a directory with content stands where it goes.
  const auto file = harness->DataDir() / "AppPrefs.bin";
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "blocked");
  const EmoticonInfo& emoticon = *Emoticons().GetEmoticon(7);
  const auto before = Emoticons().choice;
  EXPECT_EQ(UnlockForCurrency(emoticon.currency, emoticon.cost, [&] { Emoticons().PurchaseEmoticon(emoticon.id); },
                              [&, before] { Emoticons().choice = before; }),
            UnlockResult::NotSaved);
  // The emoticon reference is still valid, because undo replaces choice and leaves the catalogue
  // list alone.
  EXPECT_FALSE(Emoticons().IsPurchased(emoticon));
  // The refund sets the balance recorded before the debit, so it returns to exactly 500.
  EXPECT_EQ(Global::Balance(CurrencyType::Coins), 500);
  std::filesystem::remove_all(file);
  ASSERT_TRUE(ProfileHandler::Instance()->SaveLocally()) << "a later save stores the undone state";
  // The restart checks the file as well: the unlock must be missing there and not just in memory.
  Restart();
  EXPECT_FALSE(Emoticons().IsPurchased(*Emoticons().GetEmoticon(7)));
  EXPECT_EQ(Global::Balance(CurrencyType::Coins), 500);
}

TEST_F(CollectionHandlersTest, SelectionsSurviveARestart) {
  // Changes to choice touch memory only and reach the file with the saves made further down, so
  // they must come before the last of those. The ids {4, 0} are out of catalogue order to show
  // that the stored order survives.
  Emoticons().choice.selected = {4, 0};
  Messages().choice.selected = {1};
  DeckBacks().Select(3);
  Frames().Select(2);  // saves the profile with the frame
  Themes().Select(static_cast<std::int32_t>(ThemeType::Golden));
  const ProfileAvatar avatar{.id = 1, .currency = CurrencyType::Coins};
  Avatars().Select(avatar);  // saves the profile
  Restart();
  EXPECT_EQ(Emoticons().choice.selected, (std::vector<std::int32_t>{4, 0}));
  EXPECT_EQ(Messages().choice.selected, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(DeckBacks().choice.selected, 3);
  EXPECT_EQ(Frames().choice.selected, 2);
  EXPECT_EQ(ProfileHandler::Instance()->Profile().avatarFrame, 2);
  EXPECT_EQ(ProfileHandler::Instance()->Profile().avatar, avatar);
  // The theme in force is what decides the selection after a start, so both are checked.
  EXPECT_EQ(ThemeSetter::Theme(), ThemeType::Golden);
  EXPECT_EQ(Themes().choice.selected, static_cast<std::int32_t>(ThemeType::Golden));
}

TEST_F(CollectionHandlersTest, OwnershipFollowsEachKindsRule) {
  // These two entries are made up for the test, which works because IsPurchased looks only at the
  // entry it is given and at the unlocked ids.
  DeckBackInfo freeButPriced{.id = 40, .sprite = "s", .currency = CurrencyType::Cash, .cost = 0};
  DeckBackInfo earnable{.id = 41, .sprite = "s", .isEarneable = true};
  EXPECT_TRUE(DeckBacks().IsPurchased(freeButPriced)) << "cost 0 in cash is free";
  EXPECT_FALSE(DeckBacks().IsPurchased(earnable));
  // The id is accepted although it was never looked up in the catalogue.
  DeckBacks().PurchaseDeckBack(41);
  EXPECT_TRUE(DeckBacks().IsPurchased(earnable));
  // Emoticons go by rarity instead of price: a Common one belongs to everyone, any other needs its
  // id in the unlocked list.
  const EmoticonInfo* common = Emoticons().GetEmoticon(2);
  const EmoticonInfo* rare = Emoticons().GetEmoticon(7);
  EXPECT_TRUE(Emoticons().IsPurchased(*common));
  EXPECT_FALSE(Emoticons().IsPurchased(*rare));
  Emoticons().PurchaseEmoticon(7);
  EXPECT_TRUE(Emoticons().IsPurchased(*rare));
  EXPECT_FALSE(Emoticons().IsSelected(*rare)) << "unlocking does not select";
  const ProfileAvatarInfo& cashAvatar = Avatars().GetAvatars(false, CurrencyType::Cash)[1];
  Avatars().AvatarPurchased(cashAvatar);
  EXPECT_FALSE(Avatars().IsLocked(cashAvatar));
  EXPECT_EQ(Avatars().GetPurchasedData(), (UserData{{"UM", {"1"}}}));
  // The rarity of an avatar follows from how it is obtained: cash gives Classified, earnable gives
  // Legendary.
  EXPECT_EQ(ProfileAvatarHandler::GetRarity(cashAvatar), RarityType::Classified);
  EXPECT_EQ(ProfileAvatarHandler::GetRarity(Avatars().GetAvatars(true, CurrencyType::None)[0]), RarityType::Legendary);
}

TEST_F(CollectionHandlersTest, RewardDrawsComeFromTheAskedRarity) {
  // Draws are random, so one draw could match by luck; fifty make a wrong pool likely to show.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Emoticons().GetRandomReward(RarityType::Legendary)->rarity, RarityType::Legendary);
    EXPECT_EQ(Emoticons().GetRandomReward(RarityType::Special)->rarity, RarityType::Special);
    EXPECT_TRUE(Messages().GetRandomReward(RarityType::Legendary)->isEarneable);
    EXPECT_EQ(Messages().GetRandomReward(RarityType::Rare)->currency, CurrencyType::Coins);
    EXPECT_EQ(DeckBacks().GetRandomReward(RarityType::Classified)->currency, CurrencyType::Cash);
    EXPECT_TRUE(DeckBacks().GetRandomReward(RarityType::Legendary)->isEarneable);
    EXPECT_EQ(Avatars().GetRandomReward(RarityType::Rare)->currency, CurrencyType::Coins);
    EXPECT_TRUE(Avatars().GetRandomReward(RarityType::Legendary)->isEarneable);
  }
  // Removes the Legendary entries from the handler's own copy of the list, which leaves that pool
  // empty and the device's catalogue unchanged.
  Emoticons().emoticons.erase(std::remove_if(Emoticons().emoticons.begin(), Emoticons().emoticons.end(),
                                             [](const EmoticonInfo& e) { return e.rarity == RarityType::Legendary; }),
                              Emoticons().emoticons.end());
  EXPECT_EQ(Emoticons().GetRandomReward(RarityType::Legendary)->rarity, RarityType::Rare) << "an empty pool falls back a rarity";
}

}  // namespace
}  // namespace quorrel
