// The tasks and events screens at the supported sizes, with tasks and challenges in each of their
// states: below the target, complete, collected; locked, open, joined on the way, finished with a
// prize, lost; the prize popup of a challenge that pays emoticons; and the statistics page, whose
// challenge rows carry the challenges' titles; the tasks, the events and a challenge in the other
// shipped languages.
#include "accounts/screens/ProfileUI.h"
#include "accounts/statistics/StatsHandler.h"
#include "app/testing/ScreenShooter.h"
#include "progression/events/ChallengeRewardPopup.h"
#include "progression/events/EventCatalogue.h"
#include "progression/events/ChallengeProgress.h"
#include "progression/events/ChallengeUI.h"
#include "progression/events/EventChallengeElementUI.h"
#include "progression/events/EventsHandler.h"
#include "progression/events/EventsUI.h"
#include "progression/tasks/DailyTaskController.h"
#include "progression/tasks/DailyTaskElementUI.h"
#include "progression/tasks/DailyTasksUI.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/ShippedLanguages.h"
#include "shell/menu/MainMenuUI.h"

namespace quorrel {
namespace {

// Each test sets the handlers' state directly instead of playing matches, opens a screen, lets it
// settle, shoots it and checks the layout of its parts. The whole set runs once for each size in
// kShotSizes.
class ProgressionScreenshots : public testing::ScreenShooter {
 protected:
  void SetUp() override {
    // Stored before the start, because the menu would otherwise open its first-run question over
    // the screens to be shot.
    harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    StartGame(harness.device(), "start");
    ASSERT_TRUE(harness.RunUntil([&] { return harness.Find("SinglePlayer") != nullptr; }, 10));
    harness.Advance(0.5);
  }
  // Gives a screen time to finish opening or closing; a shot or a layout check made sooner could
  // catch it part way.
  void Settle() { harness.Advance(0.6); }
  // The parts of an element lie on the screen and clear of each other.
  void ExpectLaidOut(engine::GameObject& root, std::initializer_list<const char*> parts) {
    // Holds the parts accepted so far. A new part is compared with those before it, so a pair is
    // checked once: four visible parts make 1 + 2 + 3 = 6 comparisons. Missing and inactive parts
    // are skipped, which lets one list of paths serve several states, but absence is not reported
    // here.
    std::vector<engine::GameObject*> shown;
    for (const char* path : parts) {
      engine::GameObject* part = root.Find(path);
      if (!part || !part->ActiveInHierarchy()) continue;
      EXPECT_TRUE(FullyOnScreen(*part)) << root.Name() << "/" << path << " leaves the screen";
      for (engine::GameObject* other : shown) EXPECT_FALSE(Overlap(*part, *other)) << path << " overlaps " << other->Name();
      shown.push_back(part);
    }
  }
  EventsHandler& Events() { return *EventsHandler::Instance(); }
  // Brings a challenge to a given score without a match. The counts are written to the joined
  // entry, so the join has to come first. A failed ASSERT leaves just this function, not the test
  // that called it.
  void Join(std::int32_t id, std::int32_t wins, std::int32_t loses) {
    Events().UnlockChallenge(id);
    ASSERT_TRUE(Events().JoinChallengeInfo(*Events().GetChallengeInfo(id)));
    Events().JoinedChallenge(id)->Wins = wins;
    Events().JoinedChallenge(id)->Loses = loses;
  }
  // Shoots one challenge and closes it again, so that the next call opens a fresh screen. The part
  // list names the buttons of different states together; those hidden for this challenge are
  // skipped.
  void ShowChallenge(std::int32_t id, const std::string& shot) {
    ASSERT_NE(ChallengeUI::ShowUI(id), nullptr);
    Settle();
    Shoot(shot);
    ExpectLaidOut(ChallengeUI::Instance()->gameObject(), {"Panel/Description", "Panel/TotalReward", "Panel/Wins", "Panel/BarBack",
                                                          "Panel/Earned", "Panel/LossMarks", "Panel/Play", "Panel/Join",
                                                          "Panel/Collect", "Panel/JoinPaid"});
    ChallengeUI::Instance()->Close();
    Settle();
  }
};

TEST_P(ProgressionScreenshots, TheTasksScreenWithATaskInEachState) {
  DailyTaskController& tasks = *DailyTaskController::Instance();
  // Replaces the day's draw with four chosen tasks, so the picture does not depend on which tasks
  // were drawn.
  tasks.tasks = {tasks.Find("0b"), tasks.Find("1c"), tasks.Find("3d"), tasks.Find("4a")};
  for (DailyTask* task : tasks.tasks) task->Reset();
  tasks.FreeCurrencyEarned(30, CurrencyType::Coins);  // 30/50
  tasks.Find("1c")->AddProgress(1);
  tasks.Find("1c")->IsPrizeCollected = true;
  tasks.Find("3d")->AddProgress(6);  // 6/5, waiting to be collected
  ASSERT_NE(DailyTasksUI::ShowUI(), nullptr);
  Settle();
  Shoot("daily_tasks");
  for (DailyTaskElementUI* row : DailyTasksUI::Instance()->Rows()) {
    ExpectLaidOut(row->gameObject(), {"Title", "Bar", "Reward", "Button"});
  }
}

TEST_P(ProgressionScreenshots, TheEventsListAndTheChallengeScreenInEveryState) {
  Join(0, 3, 1);  // ROOKIE on the way
  Events().UnlockChallenge(2);  // GOLD open, not joined; PARTY and EPIC locked
  Join(4, 10, 1);  // ROCKER finished
  Join(7, 1, 0);
  ASSERT_NE(EventsUI::ShowUI(), nullptr);
  Settle();
  Shoot("events_common");
  for (EventChallengeElementUI* entry : EventsUI::Instance()->Entries()) {
    ExpectLaidOut(entry->gameObject(), {"Title", "Description", "TotalReward", "Enter", "Unlock"});
  }
  // Switching the view happens inside the open screen, so a single frame is enough where opening
  // one needs Settle.
  EventsUI::Instance()->ShowView("Special");
  harness.Step();
  Shoot("events_special");
  EventsUI::Instance()->ShowView("Live");
  harness.Step();
  Shoot("events_live");
  EventsUI::Instance()->Close();
  Settle();

  ShowChallenge(0, "challenge_on_the_way");
  ShowChallenge(2, "challenge_paid_join");
  ShowChallenge(4, "challenge_finished");
  // Joined only here, since the list shot above needs PARTY still locked.
  Join(1, 0, 2);  // PARTY lost before a win
  ShowChallenge(1, "challenge_lost");

  // ShowChallenge would close the screen again, and the mark has to be tapped while it is open.
  ASSERT_NE(ChallengeUI::ShowUI(8), nullptr);  // MASTERS, with a reward mark opened
  Settle();
  std::vector<engine::GameObject*> marks;
  engine::GameObject* bar = ChallengeUI::Instance()->gameObject().Find("Panel/BarBack");
  ASSERT_NE(bar, nullptr);
  for (std::size_t i = 0; i < bar->ChildCount(); ++i) {
    engine::GameObject* child = bar->Child(i);
    if (child->Name() == "RewardMark" && child->ActiveSelf()) marks.push_back(child);
  }
  // An exact count, and a guard as well: back() below needs a list that is not empty.
  ASSERT_EQ(marks.size(), 3u);
  // Tapped by position, because the marks share one name and a tap by name could not pick the
  // last.
  harness.Tap(engine::Harness::CentreOf(*marks.back()));
  harness.Step();
  Shoot("challenge_reward_mark");
  ExpectLaidOut(*marks.back(), {"Reward"});
}

TEST_P(ProgressionScreenshots, TheTasksTheEventsAndAChallengeInTheOtherShippedLanguages) {
  DailyTaskController& tasks = *DailyTaskController::Instance();
  tasks.tasks = {tasks.Find("0c"), tasks.Find("1c"), tasks.Find("2a"), tasks.Find("4b")};
  for (DailyTask* task : tasks.tasks) task->Reset();
  tasks.Find("4b")->AddProgress(1);
  Join(0, 3, 1);  // ROOKIE on the way
  Events().UnlockChallenge(2);  // GOLD open, to be joined for a fee
  // A missing label gives a text that no translation equals, so it fails the comparison with the
  // expected text.
  const auto text = [](engine::GameObject& root, std::string_view path) {
    engine::GameObject* object = root.Find(path);
    const engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : "<none>";
  };
  for (const ShippedLanguage& language : ShippedLanguages()) {
    // The English titles equal their keys, so the check below that a title differs from its source
    // would fail for the default language.
    if (language.code == kDefaultLanguage) continue;
    const std::string code(language.code);
    SCOPED_TRACE(code);
    ASSERT_TRUE(LocalizationController::Instance()->SetLanguage(code));
    ASSERT_NE(DailyTasksUI::ShowUI(), nullptr);
    Settle();
    Shoot("daily_tasks_" + code);
    const std::vector<DailyTaskElementUI*> rows = DailyTasksUI::Instance()->Rows();
    // The rows are matched to the tasks by index below, so the counts must agree first.
    ASSERT_EQ(rows.size(), tasks.tasks.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(text(rows[i]->gameObject(), "Title"), Localized(tasks.tasks[i]->Title));
      // The check before this one would also pass if Localized handed back the English text
      // unchanged; this one rules that out.
      EXPECT_NE(text(rows[i]->gameObject(), "Title"), tasks.tasks[i]->Title) << "shown in English";
      ExpectLaidOut(rows[i]->gameObject(), {"Title", "Bar", "Reward", "Button"});
    }
    DailyTasksUI::Instance()->Close();
    Settle();

    ASSERT_NE(EventsUI::ShowUI(), nullptr);
    Settle();
    Shoot("events_" + code);
    for (EventChallengeElementUI* entry : EventsUI::Instance()->Entries()) {
      ExpectLaidOut(entry->gameObject(), {"Title", "Description", "TotalReward", "Enter", "Unlock"});
    }
    EventsUI::Instance()->Close();
    Settle();

    ASSERT_NE(ChallengeUI::ShowUI(0), nullptr);
    Settle();
    Shoot("challenge_" + code);
    engine::GameObject& challenge = ChallengeUI::Instance()->gameObject();
    EXPECT_EQ(text(challenge, "Panel/Title"), Localized("ROOKIE"));
    // The 3 is the win count given to Join above; with the target of 5 the English form would be
    // WINS: 3/5.
    EXPECT_EQ(text(challenge, "Panel/Wins"), Localized("WINS: {0}/{1}", {"3", "5"}));
    EXPECT_NE(text(challenge, "Panel/Description").find(Localized(CatalogueChallenge(0)->Rules)), std::string::npos);
    ChallengeUI::Instance()->Close();
    Settle();
    ShowChallenge(2, "challenge_paid_join_" + code);
  }
}

TEST_P(ProgressionScreenshots, TheRewardPopupOfEmoticons) {
  // A copy, so that setting the wins does not change the catalogue's own entry.
  ChallengeInfo bestie = *CatalogueChallenge(6);
  bestie.Wins = 10;
  ChallengeRewardPopup* popup = ChallengeRewardPopup::ShowUI();
  ASSERT_NE(popup, nullptr);
  popup->PayFinalReward(CalculateEarned(bestie));
  Settle();
  Shoot("challenge_reward_emoticons");
  ExpectLaidOut(popup->gameObject(), {"Panel/Title", "Panel/Reward", "Panel/Close"});
}

TEST_P(ProgressionScreenshots, TheStatisticsPageNamesItsChallengeRows) {
  StatsHandler& stats = *StatsHandler::Instance();
  // Stored before the screen opens: ordinary counts, a number long enough for a thousands
  // separator, and as many wins as matches. Challenge 3 is given no entry, so its row must keep
  // the dashes, while the 0 wins of challenge 6 must appear as a number.
  stats.EventsStats[0] = {.played = 3, .won = 1};
  stats.EventsStats[6] = {.played = 1200, .won = 0};
  stats.EventsStats[9] = {.played = 2, .won = 2};
  ProfileUI* screen = ProfileUI::ShowUI();
  ASSERT_NE(screen, nullptr);
  Settle();
  ASSERT_TRUE(TapWhenShown("StatsView"));
  Settle();
  Shoot("statistics_challenges");
  engine::GameObject* section = screen->gameObject().Find("Panel/Sections/StatsSection");
  ASSERT_NE(section, nullptr);
  const auto text = [&](const std::string& path) {
    engine::GameObject* object = section->Find(path);
    const engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : "<none>";
  };
  const struct {
    int id;
    const char* title;
    const char* played;
    const char* won;
  } rows[] = {{0, "ROOKIE", "3", "1"}, {3, "EPIC", "-", "-"}, {6, "BESTIE", "1,200", "0"}, {9, "LEGENDS", "2", "2"}};
  for (const auto& row : rows) {
    // Row objects carry the challenge id in their name, so id 6 is looked up as Challenge6/Played.
    const std::string name = "Challenge" + std::to_string(row.id);
    SCOPED_TRACE(name);
    EXPECT_EQ(text(name + "/Title"), row.title);
    EXPECT_EQ(text(name + "/Played"), row.played) << "no data keeps the placeholder";
    EXPECT_EQ(text(name + "/Won"), row.won);
    ExpectLaidOut(*section->Find(name), {"Title", "Played", "Won"});
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgressionScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
