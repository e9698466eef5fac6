// The daily tasks as a player meets them, headless: the day's four tasks over a run of server
// days with restarts in between, and the tasks screen with its alert, its collecting and its
// buttons that lead to the task.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "accounts/time/ServerDataTimeHandler.h"
#include "app/GameSetup.h"
#include "app/PlayerServicesSetup.h"
#include "app/ScratchDirectory.h"
#include "economy/EconomyHooks.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/RewardElementUI.h"
#include "economy/wallet/Global.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/tasks/DailyTaskController.h"
#include "progression/tasks/DailyTaskElementUI.h"
#include "progression/tasks/DailyTasksUI.h"
#include "shell/emoticons/ChatTaskHooks.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/ServerClock.h"
#include "shell/modes/GameModeSelectionUI.h"

namespace quorrel {
namespace {

// The server's time of one run, from the date of its first answer.
class DateClock final : public ServerClock {
 public:
  // The time source handed to the handler is a constant 0, so the day comes from the given date
  // alone. A date the handler does not accept fails the test here.
  explicit DateClock(std::string_view date) : time_([] { return 0.0; }) { EXPECT_TRUE(time_.TakeAnswerDate(date)); }
  bool IsDateFetched() const override { return time_.IsDateFetched(); }
  std::chrono::sys_seconds Now() const override { return time_.Now(); }
  bool IsNewDay() const override { return time_.IsNewDay(false); }

 private:
  ServerDataTimeHandler time_;
};

class DailyTasksFlowTest : public ::testing::Test {
 protected:
  // Covers tests that stop early; after an ordinary Quit both optionals are empty and resetting
  // them again does nothing.
  ~DailyTasksFlowTest() override { Quit(); }

  // Starts the app as a new process would, on the same data directory, so a later launch finds
  // what an earlier one saved. Call Quit before launching again: emplace would destroy the old
  // harness while the scope still refers to its device.
  void Launch(std::string_view serverDate) {
    harness.emplace(engine::Harness::Options{.name = "tasker", .frameStep = 1.0 / 30.0, .dataDir = data.path});
    scope.emplace(harness->device());
    SetUpDevice(harness->device());
    harness->device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    StartGame(harness->device(), "start");
    // Installed after StartGame but before the first frame is stepped, so the menu's frames
    // already run with this date.
    ServerClock::Install(std::make_shared<DateClock>(serverDate));
    ASSERT_TRUE(harness->RunUntil([&] { return harness->Find("SinglePlayer") != nullptr; }, 10));
    harness->Advance(1);
  }
  void Quit() {
    // The scope refers to the harness's device and has to go first.
    scope.reset();
    harness.reset();
  }
  DailyTaskController& Tasks() { return *DailyTaskController::Instance(); }
  // Copies the ids as strings so that they can be compared with the draw of a later launch, when
  // this launch's device is gone.
  std::vector<std::string> TodayIds() {
    std::vector<std::string> ids;
    for (const DailyTask* task : Tasks().GetTodayTasks()) ids.push_back(task->Id);
    return ids;
  }
  std::string TextAt(engine::GameObject& root, std::string_view path) {
    engine::GameObject* object = root.Find(path);
    const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // Presses through the harness's input at the control's centre instead of calling the button, so
  // a button that is not interactable is tried the way a player would try it. The half second lets
  // the screen react.
  void TapChild(engine::GameObject& root, std::string_view path) {
    engine::GameObject* control = root.Find(path);
    ASSERT_NE(control, nullptr) << path;
    harness->Tap(engine::Harness::CentreOf(*control));
    harness->Advance(0.5);
  }
  // Collects straight from the controller, without the tasks screen, using a reward element made
  // just for this call. It returns false when the element cannot be made or the controller refuses
  // the reward.
  bool Collect(const std::string& id) {
    engine::GameObject& holder = engine::DeviceWorld().Create("RewardHolder");
    RewardElementUI* element = RewardElementUI::Create(holder);
    return element && Tasks().CollectReward(id, *element);
  }
  bool TaskAlertShown() {
    engine::GameObject* alert = MainMenuUI::Instance()->gameObject().FindDeep("TaskAlert");
    return alert && alert->ActiveInHierarchy();
  }

  // Declared before the harness so that it is destroyed after it: the directory has to outlast
  // every launch of the test.
  ScratchDirectory data{"tasks-flow"};
  std::optional<engine::Harness> harness;
  std::optional<engine::DeviceScope> scope;
};

TEST_F(DailyTasksFlowTest, TheDaysTasksStayForTheServerDayAndAreDrawnAnewOnTheNext) {
  struct Day {
    const char* serverDate;
    bool newDraw;
  };
  // The calendar date decides, not the hours passed: 09:00 and 23:59 on the 24th share their
  // tasks, while 00:01 on the 25th, two minutes later, brings new ones.
  const Day days[] = {
      {"Thu, 24 Dec 2026 09:00:00 GMT", false},  // the first run draws on the first request
      {"Thu, 24 Dec 2026 23:59:00 GMT", false},
      {"Fri, 25 Dec 2026 00:01:00 GMT", true},
      {"Fri, 25 Dec 2026 18:00:00 GMT", false},
      {"Mon, 28 Dec 2026 12:00:00 GMT", true},  // days missed in between
  };
  std::vector<std::string> previous;
  for (const Day& day : days) {
    Launch(day.serverDate);
    const auto today = TodayIds();
    ASSERT_EQ(today.size(), 4u) << day.serverDate;
    DailyTask& first = *Tasks().GetTodayTasks().front();
    // Skipped on the first row, which has nothing to compare with. On the second row the ids must
    // match, and the first task, collected on the row before, must refuse a second collection.
    if (!previous.empty() && !day.newDraw) {
      EXPECT_EQ(today, previous) << day.serverDate << ": the same day keeps its tasks";
      EXPECT_TRUE(first.IsPrizeCollected) << day.serverDate << ": and what was collected";
      EXPECT_FALSE(Collect(first.Id)) << "collected once per drawing";
    }
    if (day.newDraw) {
      for (const DailyTask* task : Tasks().GetTodayTasks()) {
        EXPECT_EQ(task->Progress, 0) << day.serverDate << ": " << task->Id << " starts from 0, drawn again or not";
        EXPECT_FALSE(task->IsPrizeCollected) << day.serverDate << ": " << task->Id;
      }
      EXPECT_TRUE(TaskAlertShown()) << day.serverDate << ": a new day shows the task alert";
    }
    // Holds on the first launch of each date. Adding the whole target completes the task whatever
    // its progress was, and the prize collected here is what the next launch on the same date
    // checks.
    if (!first.IsPrizeCollected) {
      first.AddProgress(first.Target);
      ASSERT_TRUE(Collect(first.Id));
    }
    previous = today;
    // Progress has to be saved before Quit destroys the device, since the next launch knows only
    // what is in the data directory.
    ASSERT_TRUE(SavePlayerProgress());  // the app goes to the background
    Quit();
  }
}

TEST_F(DailyTasksFlowTest, TheTasksScreenCollectsOnceFollowsTheDayAndLeadsToTheTask) {
  Launch("Thu, 24 Dec 2026 09:00:00 GMT");
  // Replaces the random draw with known tasks, so the row numbers below are fixed: row 0 shows 0a,
  // row 1 shows 3a, row 2 shows 5a and row 3 shows 4a.
  Tasks().tasks = {Tasks().Find("0a"), Tasks().Find("3a"), Tasks().Find("5a"), Tasks().Find("4a")};
  for (DailyTask* task : Tasks().tasks) task->Reset();
  // Cleared so that the alert expected below can only come from a task completed in this test.
  DailyTaskController::SetAnyTaskCompleted(false);
  // 25 coins pass the target of 20, which completes task 0a; the bar later reads "25/20" because
  // progress is not cut off at the target.
  EconomyHooks::FreeCurrencyEarned(25, CurrencyType::Coins);  // as the advert mini game reports it
  ChatTaskHooks::Current().EmoticonUsed();  // as the in-match chat reports it
  // One item is bought first so that there is one to consume.
  ASSERT_TRUE(InventoryHandler::Instance()->PurchaseItem(u'S', 1));
  ASSERT_TRUE(InventoryHandler::Instance()->ConsumeItem(u'S'));
  EXPECT_EQ(Tasks().Find("5a")->Progress, 1);
  EXPECT_EQ(Tasks().Find("4a")->Progress, 1);
  harness->Step();
  EXPECT_TRUE(TaskAlertShown());

  ASSERT_TRUE(harness->Tap("DailyTasks"));
  ASSERT_TRUE(harness->RunUntil([] { return DailyTasksUI::Instance() && DailyTasksUI::Instance()->Rows().size() == 4; }, 3));
  harness->Advance(0.5);
  EXPECT_FALSE(DailyTaskController::IsAnyTaskCompleted()) << "opening the screen clears the alert";
  auto rows = DailyTasksUI::Instance()->Rows();
  engine::GameObject& advert = rows[0]->gameObject();
  EXPECT_EQ(TextAt(advert, "Title"), "Watch video and earn 20 free coins");
  EXPECT_EQ(TextAt(advert, "Bar/Progress"), "25/20");
  EXPECT_EQ(TextAt(advert, "Button/Label"), DailyTaskElementUI::kCollectCaption);
  // Read just before the tap, so the difference of 50 is the task's reward alone.
  const int coins = Global::Coins();
  TapChild(advert, "Button");
  EXPECT_EQ(Global::Coins(), coins + 50);
  EXPECT_EQ(TextAt(advert, "Button/Label"), DailyTaskElementUI::kCollectedCaption);
  const auto* collected = advert.Find("Button")->GetComponent<engine::Button>();
  EXPECT_TRUE(collected && !collected->IsInteractable());
  TapChild(advert, "Button");
  EXPECT_EQ(Global::Coins(), coins + 50) << "collected once";

  // The task stood at 1, so the open row has to change to "2/3" without the screen being reopened.
  Tasks().Find("4a")->AddProgress(1);
  harness->Step(2);
  EXPECT_EQ(TextAt(rows[3]->gameObject(), "Bar/Progress"), "2/3") << "a row follows its task's progress";

  Tasks().GenerateTodayTasks();  // the day changes while the screen is open
  harness->Step(2);
  // The rows are fetched again because the earlier list was made for the previous tasks.
  rows = DailyTasksUI::Instance()->Rows();
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->Task(), Tasks().tasks[i]) << "the rows show the new day";

  // The new draw may not contain 3a, so it is put in place by hand. No match has been won in this
  // test, so its button leads to the task instead of collecting.
  Tasks().tasks[1] = Tasks().Find("3a");
  harness->Step(2);
  TapChild(DailyTasksUI::Instance()->Rows()[1]->gameObject(), "Button");  // "Win 3 Single player matches."
  EXPECT_TRUE(harness->RunUntil([] { return GameModeSelectionUI::Instance() != nullptr; }, 2))
      << "the task's button presses the menu's SinglePlayer";
}

}  // namespace
}  // namespace quorrel
