/*
 * Exercises the controller against started progression services: the draw, the mapping from hooks
 * to tasks, the single payment, and the reading of saved lists. Most tests write the controller's
 * public tasks list directly, so they know which tasks are in play and do not depend on a random
 * draw. Progress is then read back from the pool records, which are the same objects the list
 * points to. The alert is shared state, so tests clear it before the step that is expected to
 * raise it.
 */
#include "progression/tasks/DailyTaskController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "accounts/prefs/AppPrefs.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/RewardElementUI.h"
#include "economy/wallet/Global.h"
#include "progression/events/EventCatalogue.h"
#include "progression/tasks/DailyTaskPool.h"
#include "progression/testing/ProgressionTestServices.h"

namespace quorrel {
namespace {

class DailyTaskControllerTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, so the harness and its device scope are already in
  // place.
  void SetUp() override { testing::StartProgressionServices(harness); }

  DailyTaskController& Tasks() { return *DailyTaskController::Instance(); }
  // Today's list made of exactly these tasks, each from 0.
  void Today(std::initializer_list<const char*> ids) {
    // Bypasses GenerateTodayTasks, so the list may have any length and the alert is left alone.
    // The ids must exist in the pool, because the result of Find is used unchecked.
    Tasks().tasks.clear();
    for (const char* id : ids) {
      DailyTask* task = Tasks().Find(id);
      task->Reset();
      Tasks().tasks.push_back(task);
    }
  }
  std::vector<std::string> TodayIds() {
    std::vector<std::string> ids;
    // Reads through GetTodayTasks, which would draw a list if it were empty.
    for (const DailyTask* task : Tasks().GetTodayTasks()) ids.push_back(task->Id);
    return ids;
  }
  // Looks in the pool, so it also works for a task that is not one of today's.
  int ProgressOf(const char* id) { return Tasks().Find(id)->Progress; }
  // Creates a new holder and element for each call, so a refused second collection comes from the
  // task's own mark and not from state left in an earlier element.
  bool Collect(const char* id) {
    engine::GameObject& holder = engine::DeviceWorld().Create("RewardHolder");
    RewardElementUI* element = RewardElementUI::Create(holder);
    return element && Tasks().CollectReward(id, *element);
  }

  // Declared before scope, which is built from its device; members are destroyed in reverse order,
  // so the scope ends while the harness still exists.
  engine::Harness harness{{.name = "tasks"}};
  engine::DeviceScope scope{harness.device()};
};

TEST_F(DailyTaskControllerTest, EachDrawTakesOneTaskOfEveryGroupInShuffledOrderFromZero) {
  EXPECT_EQ(Tasks().taskPool.size(), 23u);
  std::set<std::string> everDrawn;
  std::set<std::size_t> placesOfTheAdvertTask;
  // The largest draw group has nine ids, so 300 rounds give each of the 23 tasks ample chance to
  // appear and the advert task ample chance to land in all four places.
  for (int draw = 0; draw < 300; ++draw) {
    Tasks().Find("0a")->Progress = 7;  // left over from an earlier day
    // Cleared in each round, so the alert checked below can only come from this draw.
    DailyTaskController::SetAnyTaskCompleted(false);
    Tasks().GenerateTodayTasks();
    const auto ids = TodayIds();
    ASSERT_EQ(ids.size(), 4u);
    for (const auto& group : TaskDrawGroups()) {
      EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [&](const std::string& id) {
                  return std::find(group.begin(), group.end(), id) != group.end();
                }), 1) << "one task of each group";
    }
    for (const DailyTask* task : Tasks().tasks) {
      EXPECT_EQ(task->Progress, 0) << task->Id << " drawn again starts from 0";
      EXPECT_FALSE(task->IsPrizeCollected);
    }
    EXPECT_TRUE(DailyTaskController::IsAnyTaskCompleted()) << "a new day shows the task alert";
    everDrawn.insert(ids.begin(), ids.end());
    // The first group's ids are the ones starting with '0', so this finds where in the list, 0 to
    // 3, that group's task was placed.
    placesOfTheAdvertTask.insert(static_cast<std::size_t>(std::find_if(ids.begin(), ids.end(), [](const std::string& id) {
                                                            return id[0] == '0';
                                                          }) - ids.begin()));
  }
  EXPECT_EQ(everDrawn.size(), 23u) << "every task of the pool comes up";
  EXPECT_EQ(placesOfTheAdvertTask.size(), 4u) << "the order is shuffled";
}

TEST_F(DailyTaskControllerTest, EveryHookAdvancesExactlyItsTasks) {
  struct Case {
    const char* what;
    std::function<void(DailyTaskController&)> hook;
    // The list does double duty: its ids become today's tasks, and its numbers are the progress
    // expected after the hook. A 0 names a task that the hook must leave alone.
    std::vector<std::pair<const char*, int>> expected;  // today's tasks and their progress after
  };
  // Copied by value, so the lambdas that capture them own their data. The case labels give their
  // win targets as 5, 10 and 3.
  const ChallengeInfo rookie = *CatalogueChallenge(0), gold = *CatalogueChallenge(2), elites = *CatalogueChallenge(7);
  const std::vector<Case> cases = {
      {"25 advert coins", [](auto& t) { t.FreeCurrencyEarned(25, CurrencyType::Coins); }, {{"0a", 25}, {"0c", 0}}},
      {"100 advert cash", [](auto& t) { t.FreeCurrencyEarned(100, CurrencyType::Cash); }, {{"0d", 100}, {"0b", 0}}},
      {"advert rupees", [](auto& t) { t.FreeCurrencyEarned(50, CurrencyType::Rupees); }, {{"0a", 0}, {"0c", 0}}},
      {"private room with a friend", [](auto& t) { t.GamePlayed(false, GameMode::Custom, false, true); }, {{"1b", 1}, {"1a", 0}}},
      {"online with a friend", [](auto& t) { t.GamePlayed(false, GameMode::Default, false, true); }, {{"1a", 1}, {"1b", 0}}},
      {"LAN with a friend", [](auto& t) { t.GamePlayed(false, GameMode::LAN, false, true); }, {{"1a", 0}, {"1b", 0}}},
      {"online alone", [](auto& t) { t.GamePlayed(false, GameMode::Default, false, false); }, {{"1a", 0}, {"2c", 0}}},
      {"win in a private room", [](auto& t) { t.GameWon(false, GameMode::Custom, false, true); }, {{"1c", 0}, {"3b", 0}, {"3d", 0}}},
      {"online win with a friend", [](auto& t) { t.GameWon(false, GameMode::Default, false, true); }, {{"1c", 1}, {"3b", 1}, {"3d", 1}}},
      {"LAN win", [](auto& t) { t.GameWon(false, GameMode::LAN, false, false); }, {{"3b", 0}, {"3a", 0}}},
      {"event match played", [](auto& t) { t.GamePlayed(true, GameMode::Default, true, false); }, {{"2c", 1}, {"2d", 1}, {"1a", 0}}},
      {"event match won", [](auto& t) { t.GameWon(true, GameMode::Default, true, false); }, {{"2e", 1}, {"3a", 1}, {"3c", 1}, {"3b", 0}}},
      {"joined a 10-win event", [=](auto& t) { t.EventJoined(gold); }, {{"2b", 1}, {"2a", 0}}},
      {"joined a 5-win event", [=](auto& t) { t.EventJoined(rookie); }, {{"2a", 1}, {"2b", 0}}},
      {"joined a 3-win event", [=](auto& t) { t.EventJoined(elites); }, {{"2a", 1}}},
      {"golden card scratched", [](auto& t) { t.InventoryCardConsumed(u'G'); }, {{"4b", 1}, {"4a", 0}, {"4c", 0}}},
      {"room card used", [](auto& t) { t.InventoryCardConsumed(u'H'); }, {{"4a", 0}, {"4b", 0}, {"4c", 0}}},
      {"emoticon", [](auto& t) { t.EmoticonUsed(); }, {{"5a", 1}, {"5b", 0}}},
      {"chat message", [](auto& t) { t.ChatMessageUsed(); }, {{"5b", 1}, {"5a", 0}}},
      {"wheel spun", [](auto& t) { t.LuckyWheelSpinned(); }, {{"5c", 1}, {"5d", 1}}},
  };
  for (const Case& c : cases) {
    // Rebuilt from 0 for each case, so no progress carries over. Each case names at least one
    // task, which also keeps the hook from drawing a random list.
    Tasks().tasks.clear();
    for (const auto& [id, progress] : c.expected) {
      DailyTask* task = Tasks().Find(id);
      task->Reset();
      Tasks().tasks.push_back(task);
    }
    c.hook(Tasks());
    for (const auto& [id, progress] : c.expected) EXPECT_EQ(ProgressOf(id), progress) << c.what << ": " << id;
  }
  // A task that is not today's never moves.
  Today({"0a"});
  // Set by hand, so the check does not depend on what the cases above left in this record.
  Tasks().Find("5a")->Progress = 0;
  Tasks().EmoticonUsed();
  EXPECT_EQ(ProgressOf("5a"), 0);
}

TEST_F(DailyTaskControllerTest, ProgressPastTheTargetRaisesTheAlertAndTheRewardIsPaidOnce) {
  Today({"0a", "1a", "3a", "4c"});
  DailyTaskController::SetAnyTaskCompleted(false);
  EXPECT_FALSE(Collect("0a")) << "below the target";
  // The target of 0a is 20, so 25 passes it in one step, and the surplus is kept.
  Tasks().FreeCurrencyEarned(25, CurrencyType::Coins);
  EXPECT_EQ(ProgressOf("0a"), 25) << "shown as 25/20";
  EXPECT_TRUE(DailyTaskController::IsAnyTaskCompleted());

  // Taken before collecting, so the checks compare differences and do not depend on what the
  // player starts with.
  const int coins = Global::Coins();
  const int silver = InventoryHandler::Instance()->GetItemCount(u'S');
  const int legendary = InventoryHandler::Instance()->GetItemCount(u'L');
  EXPECT_TRUE(Collect("0a"));
  // The reward of 0a is 50 coins, one silver card and one legendary card.
  EXPECT_EQ(Global::Coins(), coins + 50);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(u'S'), silver + 1);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(u'L'), legendary + 1);
  EXPECT_FALSE(DailyTaskController::IsAnyTaskCompleted());
  EXPECT_FALSE(Collect("0a")) << "collected already";
  // The refused second attempt must leave the balance where the first one put it.
  EXPECT_EQ(Global::Coins(), coins + 50);
  // The saved text shows the whole day in list order, with the mark of 0a already set to 1 beside
  // its progress of 25.
  EXPECT_EQ(AppPrefs::GetString(DailyTaskController::kPrefsKey, ""), R"({"D":["0a:25:1","1a:0:0","3a:0:0","4c:0:0"]})")
      << "kept at once";

  // The target of 5a is 1, so the refusal can only come from its absence from today's list.
  Tasks().Find("5a")->Progress = 5;  // complete, but not one of today's
  EXPECT_FALSE(Collect("5a"));
}

TEST_F(DailyTaskControllerTest, TheSavedListIsRestoredAndBadEntriesAreSkipped) {
  struct Case {
    const char* saved;
    std::vector<std::string> today;
    bool alert;
  };
  // In the longest case seven of the eight entries are dropped: too few parts, an unknown id, a
  // progress that is no number, too many parts, an empty id, an entry that is not a string, and a
  // number too large for 32 bits. What remains is 1a, whose progress of 1 meets its target and
  // raises the alert.
  const Case cases[] = {
      {R"({"D":["3b:2:0"]})", {"3b"}, false},
      {R"({"D":["3b:3:1"]})", {"3b"}, true},  // collected, yet at the target
      {R"({"D":["0a:40:0","1b:1:1","2d:2:0","5c:0:0"]})", {"0a", "1b", "2d", "5c"}, true},
      {R"({"D":["3b:2","zz:1:0","3b:x:0","3b:1:0:1",":1:0",7,"3b:99999999999:0","1a:1:0"]})", {"1a"}, true},
      {R"({"D":["3b:1:0","3b:2:0"]})", {"3b"}, false},  // a repeat would count twice
      {R"({"D":["0a:0:0","1a:0:0","2a:0:0","4a:0:0","5a:0:0"]})", {"0a", "1a", "2a", "4a"}, false},
      {R"({"D":["4a:-3:0"]})", {"4a"}, false},
  };
  for (const Case& c : cases) {
    // Loading can raise the alert but never clears it, so each case starts with it off.
    DailyTaskController::SetAnyTaskCompleted(false);
    const UserData data = UserData::parse(c.saved);
    Tasks().SetTasksData(&data);
    std::vector<std::string> ids;
    // Reads the list directly, because GetTodayTasks would replace an empty one with a new draw.
    for (const DailyTask* task : Tasks().tasks) ids.push_back(task->Id);
    EXPECT_EQ(ids, c.today) << c.saved;
    EXPECT_EQ(DailyTaskController::IsAnyTaskCompleted(), c.alert) << c.saved;
  }
  const UserData collected = UserData::parse(R"({"D":["3b:3:1"]})");
  Tasks().SetTasksData(&collected);
  EXPECT_TRUE(Tasks().Find("3b")->IsPrizeCollected);
  EXPECT_FALSE(Collect("3b")) << "a restart does not pay again";
  // 4a is no longer in today's list, but its pool record still holds what the last case loaded.
  EXPECT_EQ(Tasks().Find("4a")->Progress, 0) << "a negative count reads as 0";

  const UserData none = UserData::object();
  Tasks().SetTasksData(&none);
  // The one entry is 3b, kept from the load before.
  EXPECT_EQ(Tasks().tasks.size(), 1u) << "no \"D\": nothing changes";
  const UserData empty = UserData::parse(R"({"D":["nonsense"]})");
  Tasks().SetTasksData(&empty);
  // "nonsense" has one part where three are needed, so it is skipped and the list is left empty.
  EXPECT_TRUE(Tasks().tasks.empty());
  EXPECT_EQ(Tasks().GetTodayTasks().size(), 4u) << "nothing usable: the next request draws a fresh list";
  const UserData notAList = UserData::parse(R"({"D":"3b:1:0"})");
  Tasks().SetTasksData(&notAList);
  EXPECT_EQ(Tasks().GetTodayTasks().size(), 4u);
}

}  // namespace
}  // namespace quorrel
