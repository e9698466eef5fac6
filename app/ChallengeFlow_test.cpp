// Event challenges as a player meets them, headless: from the main menu's "Events" into "ROOKIE",
// joined, played at the table against the computer, and judged back at the menu; a challenge lost
// on its chances, a finished one collected once, and a restart in the middle of a match.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "accounts/statistics/StatsHandler.h"
#include "app/GameSetup.h"
#include "app/PlayerServicesSetup.h"
#include "app/ScratchDirectory.h"
#include "app/testing/MainMenuLaunch.h"
#include "app/testing/WinRigging.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/RewardPopupUI.h"
#include "economy/wallet/Global.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/lobby/MultiplayerTeamUI.h"
#include "progression/events/ChallengeUI.h"
#include "progression/events/EventChallengeElementUI.h"
#include "progression/events/EventsHandler.h"
#include "progression/events/EventsUI.h"
#include "progression/tasks/DailyTaskController.h"
#include "shell/match/PauseUI.h"
#include "shell/menu/OptionsUI.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/screens/PopupUI.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

// Drives the whole app through its controls and keeps one data directory for the length of a test,
// so Quit followed by Launch is a restart on whatever was saved. A test opens a challenge, calls
// StartMatch, ends the match with WinWithSeat or QuitFromThePause, and reads the outcome once the
// challenge screen has judged it. Handlers and screens belong to a run, so they are looked up
// again after each Launch.
class ChallengeFlowTest : public ::testing::Test {
 protected:
  ~ChallengeFlowTest() override { Quit(); }

  // Starts the app on the kept data directory and waits for the main menu, and a while after.
  void Launch(double settle = 0.5) {
    harness.emplace(engine::Harness::Options{.name = "challenger", .frameStep = 1.0 / 30.0, .dataDir = data.path});
    scope.emplace(harness->device());
    SetUpDevice(harness->device());
    ASSERT_TRUE(testing::OpenMainMenu(*harness, settle));
  }
  // The app is gone at once, as when the phone kills it: nothing more is saved.
  void Quit() {
    // The scope refers to the harness's device, so it goes first. Resetting an empty optional does
    // nothing, which lets the destructor call this again after a test's own Quit.
    scope.reset();
    harness.reset();
  }

  // Finds a control by name anywhere in the app, then gives it half a second to settle before the
  // tap. False means it never appeared in time or the tap failed.
  bool TapWhenShown(std::string_view control, double seconds = 5) {
    if (!harness->RunUntil([&] { return harness->Find(control) != nullptr; }, seconds)) return false;
    harness->Advance(0.5);
    return harness->Tap(control);
  }
  // Looks only below the given root, so a control of the same name on another screen can't be hit.
  // A null root, a wrong path or a hidden control gives false, and nothing is tapped.
  bool TapChild(engine::GameObject* root, std::string_view path) {
    engine::GameObject* control = root ? root->Find(path) : nullptr;
    if (!control || !control->ActiveInHierarchy()) return false;
    harness->Tap(engine::Harness::CentreOf(*control));
    harness->Advance(0.5);
    return true;
  }
  std::string TextAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->Find(path) : nullptr;
    const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // A closed screen can still be the Instance for a while, so it counts as none here. Screen() and
  // the checks built on it share this rule.
  ChallengeUI* Challenge() {
    ChallengeUI* screen = ChallengeUI::Instance();
    return screen && !screen->IsClosed() ? screen : nullptr;
  }
  engine::GameObject* Screen() {
    ChallengeUI* screen = Challenge();
    return screen ? &screen->gameObject() : nullptr;
  }

  // "Events", then the entry's button: the challenge screen of ROOKIE.
  void OpenRookie() {
    ASSERT_TRUE(TapWhenShown("Events"));
    // The list must have entries before front() is taken; an open screen alone isn't enough.
    ASSERT_TRUE(harness->RunUntil([] { return EventsUI::Instance() && !EventsUI::Instance()->Entries().empty(); }, 3));
    harness->Advance(0.5);
    EventChallengeElementUI* rookie = EventsUI::Instance()->Entries().front();
    ASSERT_EQ(rookie->Id(), 0);
    ASSERT_TRUE(TapChild(&rookie->gameObject(), "Enter"));
    ASSERT_TRUE(harness->RunUntil([&] { ChallengeUI* screen = Challenge();
      return screen && screen->Id() == 0;
    }, 3));
    harness->Advance(0.5);
  }
  // "Play" on the challenge screen, then "Play" on the mode selection: the table, straight away for
  // a solo challenge, through the room where the host adds bots and starts for a friends' one.
  void StartMatch(bool throughTheRoom = false) {
    ASSERT_TRUE(TapChild(Screen(), "Panel/Play"));
    ASSERT_TRUE(harness->RunUntil([] { return GameModeSelectionUI::Instance() != nullptr; }, 3));
    // The mode selection has a "Play" too, and TapWhenShown goes by name alone, so the challenge
    // screen with its own "Play" has to be gone before the next tap.
    ASSERT_TRUE(harness->RunUntil([&] { return !Challenge(); }, 3)) << "the challenge screen leaves once covered";
    // Seeded just before the match is started, so that the numbers PseudoRandom gives from here on
    // repeat from run to run.
    PseudoRandom::SetSeed(31337);
    ASSERT_TRUE(TapWhenShown("Play"));
    if (throughTheRoom) {
      ASSERT_TRUE(TapWhenShown("AddBots"));
      ASSERT_TRUE(TapWhenShown("Start"));
    }
    ASSERT_TRUE(harness->RunUntil([] { return GameController::Instance() != nullptr; }, 5)) << "the table opens";
  }
  // The seat wins on its first draw: the local player by tapping the deck, a computer by itself.
  void WinWithSeat(int seat) {
    // Waits for the seat's own turn to draw; the 120 s leave room for turns of other seats before
    // it. For seat 0 the deck must also take input, or the tap below would be lost.
    ASSERT_TRUE(harness->RunUntil(
        [&] {
          auto* controller = GameController::Instance();
          return controller && controller->PlayerIndex == seat && controller->phase == TurnPhase::AwaitingDraw &&
                 (seat != 0 || controller->deck->IsInteractable());
        },
        120));
    // The draw is rigged before the tap, since the tap is what makes seat 0 draw.
    testing::RigNextDrawToWin(*GameController::Instance(), seat);
    if (seat == 0) harness->Tap(engine::Harness::CentreOf(GameController::Instance()->deck->gameObject()));
  }
  // From the match's end back to the menu, where the challenge screen judges it.
  void GoHomeAndJudge() {
    // A win may first bring a prize popup: its Close pays it, as a player would press it.
    ASSERT_TRUE(harness->RunUntil([&] { return ClosePrizePopup() || harness->Find("Home") != nullptr; }, 30));
    // "Home" can be found before a prize popup has come up over it. One more second lets such a
    // popup open, and it is closed too; with none there the call just returns false.
    harness->Advance(1);
    ClosePrizePopup();
    ASSERT_TRUE(TapWhenShown("Home", 30));
    WaitForTheJudgement();
  }
  // Returns true only when a popup was there and its Close was tapped, so it can serve as a wait
  // condition that also does the closing.
  bool ClosePrizePopup() {
    RewardPopupUI* popup = RewardPopupUI::Instance();
    if (!popup || popup->IsClosed()) return false;
    harness->Advance(0.5);
    return TapChild(&popup->gameObject(), "Panel/Close");
  }
  // The challenge screen opened at the menu to judge the match has done so.
  void WaitForTheJudgement() {
    // First the judging must be seen to begin, then to end. Judged() is also true of a screen that
    // hasn't started evaluating, so waiting for it alone could return too early.
    ASSERT_TRUE(harness->RunUntil([&] { ChallengeUI* screen = Challenge();
      return screen && screen->IsEvaluating();
    }, 5));
    ASSERT_TRUE(harness->RunUntil([&] { return Judged(); }, 3));
    harness->Advance(0.5);
  }
  bool Judged() {
    ChallengeUI* screen = Challenge();
    return screen && !screen->IsEvaluating();
  }
  static bool Pressable(engine::GameObject& control) {
    const auto* button = control.GetComponent<engine::Button>();
    return button && button->IsInteractable();
  }
  // Quitting leads straight back to the menu without a "Home" to press, so the judgement is
  // awaited at once.
  void QuitFromThePause() {
    ASSERT_TRUE(harness->RunUntil([] { return PopupUI::Instance() == nullptr; }, 5)) << "the PLAY! notice is gone";
    ASSERT_TRUE(TapWhenShown("Pause"));
    ASSERT_TRUE(TapWhenShown("QuitGame"));
    ASSERT_TRUE(TapWhenShown("Yes"));
    WaitForTheJudgement();
  }
  // Null when challenge 0 isn't joined, which is also how a removed challenge shows. It asks the
  // current handler each time, so it stays right after a restart.
  ChallengeInfo* Rookie() { return EventsHandler::Instance()->JoinedChallenge(0); }
  // Marks count from 0: the first loss lights LossMark0. A missing screen or mark reads as not
  // lit.
  bool LossLit(int mark) {
    engine::GameObject* lit = Screen() ? Screen()->Find("Panel/LossMarks/LossMark" + std::to_string(mark) + "/Lit") : nullptr;
    return lit && lit->ActiveInHierarchy();
  }

  // Declared first and so destroyed last: the directory outlives the harness that works in it.
  ScratchDirectory data{"challenge-flow"};
  std::optional<engine::Harness> harness;
  std::optional<engine::DeviceScope> scope;
};

// Plays three matches on one entry: won, lost to seat 1, and quit from the pause. The second loss
// uses up the last chance with 1 win of 5, so the entry goes without a reward and the next one
// costs 200.
TEST_F(ChallengeFlowTest, RookieIsJoinedForFreeWonOnceThenLostOnItsChances) {
  Launch();
  DailyTaskController& tasks = *DailyTaskController::Instance();
  // Sets the four tasks whose progress is checked below, so the test doesn't depend on which ones
  // the app picked.
  tasks.tasks = {tasks.Find("2c"), tasks.Find("2e"), tasks.Find("3a"), tasks.Find("2a")};
  const int singlePlayed = StatsHandler::Instance()->SinglePlayerPlayed;
  OpenRookie();
  EXPECT_EQ(TextAt(Screen(), "Panel/Join/Label"), "JOIN") << "the first ROOKIE is free";
  const int coins = Global::Coins();
  ASSERT_TRUE(TapChild(Screen(), "Panel/Join"));
  // After joining, the screen offers "Play" where it offered "Join", so its appearance tells that
  // the join went through.
  ASSERT_TRUE(harness->RunUntil([&] { return Screen() && Screen()->Find("Panel/Play"); }, 3));
  harness->Advance(0.5);
  EXPECT_EQ(Global::Coins(), coins);
  ASSERT_NE(Rookie(), nullptr);
  EXPECT_EQ(tasks.Find("2a")->Progress, 1) << "joined a 5-win event";

  StartMatch();
  WinWithSeat(0);
  GoHomeAndJudge();
  EXPECT_EQ(Rookie()->Wins, 1);
  EXPECT_EQ(TextAt(Screen(), "Panel/Wins"), "WINS: 1/5");
  EXPECT_FALSE(EventsHandler::IsPlaying());
  EXPECT_EQ(tasks.Find("2c")->Progress, 1);
  EXPECT_EQ(tasks.Find("2e")->Progress, 1);
  EXPECT_EQ(tasks.Find("3a")->Progress, 1) << "a solo event win is a single-player win for the tasks";
  EXPECT_EQ(StatsHandler::Instance()->SinglePlayerPlayed, singlePlayed) << "event matches count no statistics";

  StartMatch();
  WinWithSeat(1);
  GoHomeAndJudge();
  EXPECT_EQ(Rookie()->Loses, 1);
  EXPECT_TRUE(LossLit(0));
  EXPECT_FALSE(LossLit(1));
  ASSERT_TRUE(Screen() && Screen()->Find("Panel/Play")) << "one chance left";

  StartMatch();
  QuitFromThePause();
  EXPECT_EQ(Rookie(), nullptr) << "lost on its chances with nothing earned: removed at once";
  // A lost challenge uses the same Collect control as a won one, with another label and not
  // pressable.
  engine::GameObject* lost = Screen() ? Screen()->Find("Panel/Collect") : nullptr;
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(TextAt(lost, "Label"), "CHALLENGE LOST");
  EXPECT_FALSE(Pressable(*lost));
  // 2c has counted each of the three matches, the lost and the quit one included, while 2e and 3a
  // were checked after the win.
  EXPECT_EQ(tasks.Find("2c")->Progress, 3);

  ASSERT_TRUE(TapChild(Screen(), "Panel/Close"));
  OpenRookie();  // the events list closed when the match began
  EXPECT_EQ(TextAt(Screen(), "Panel/JoinPaid/Label"), "JOIN - 200");
  EXPECT_EQ(StatsHandler::Instance()->EventsStats[0].won, 0);
}

TEST_F(ChallengeFlowTest, AMatchCutOffByARestartCountsAsLostAndTheFinishedChallengePaysOnce) {
  Launch();
  ASSERT_TRUE(EventsHandler::Instance()->JoinChallengeInfo(*EventsHandler::Instance()->GetChallengeInfo(0)));
  // One win short of the five, so that a single match later finishes the challenge. It is saved
  // here because Quit saves nothing.
  Rookie()->Wins = 4;
  ASSERT_TRUE(SavePlayerProgress());
  OpenRookie();
  StartMatch();
  Quit();  // killed at the table

  // No settling time, or the judging could be over before the wait below looks for it.
  Launch(/*settle=*/0);
  ASSERT_TRUE(harness->RunUntil([&] {
    ChallengeUI* screen = Challenge();
    engine::GameObject* play = Screen() ? Screen()->Find("Panel/Play") : nullptr;
    return screen && screen->IsEvaluating() && play && !play->ActiveSelf();  // judging, its button hidden
  }, 5)) << "the menu judges the cut-off match";
  // Covers the challenge screen while it is judging, to check that the result and the hidden
  // "Play" still come out right when it is uncovered.
  ASSERT_NE(OptionsUI::ShowUI(), nullptr);  // a screen over it before its animation is done
  harness->Advance(1);
  ASSERT_TRUE(TapWhenShown("Close"));
  ASSERT_TRUE(harness->RunUntil([&] { return Judged() && Screen()->Find("Panel/Play") && Screen()->Find("Panel/Play")->ActiveInHierarchy(); }, 5))
      << "back on top, it shows the judged match and its button";
  harness->Advance(0.5);
  // The cut-off match costs a chance but no wins: 4 wins stay 4, and losses go from 0 to 1.
  EXPECT_EQ(Rookie()->Wins, 4);
  EXPECT_EQ(Rookie()->Loses, 1);

  StartMatch();
  WinWithSeat(0);
  GoHomeAndJudge();
  engine::GameObject* collect = Screen() ? Screen()->Find("Panel/Collect") : nullptr;
  ASSERT_NE(collect, nullptr);
  EXPECT_EQ(TextAt(collect, "Label"), "COLLECT");
  // Read only after the winning match, so that a prize paid for the match itself isn't taken for
  // part of the challenge's reward.
  const int coins = Global::Coins();
  const int silver = InventoryHandler::Instance()->GetItemCount(u'S');
  const int legendary = InventoryHandler::Instance()->GetItemCount(u'L');
  ASSERT_TRUE(TapChild(Screen(), "Panel/Collect"));
  EXPECT_EQ(Global::Coins(), coins + 500);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(u'S'), silver + 2);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(u'L'), legendary + 2);
  EXPECT_EQ(StatsHandler::Instance()->EventsStats[0].won, 1);
  ASSERT_TRUE(TapWhenShown("Close")) << "the reward popup";
  // Quit saves nothing, so the next run shows only what collecting had already written.
  Quit();

  Launch();
  EXPECT_EQ(Global::Coins(), coins + 500) << "paid once, and kept";
  EXPECT_EQ(Rookie(), nullptr);
  EXPECT_EQ(Challenge(), nullptr) << "nothing waits to be judged";
}

TEST_F(ChallengeFlowTest, AFriendsOrLiveChallengeMatchCutOffByARestartIsJudgedLostOnce) {
  // Challenge 1 survives one loss and is started through its room; challenge 7 ends with its first
  // loss and is started directly on the handler.
  const struct {
    std::int32_t id;
    bool throughTheRoom;  // else started as the team lobby's confirmation starts it
    bool stillJoined;     // a chance left after the loss
  } cases[] = {{1, true, true}, {7, false, false}};
  // Both cases use the same data directory, so the second begins with challenge 1 still joined and
  // one loss on it.
  for (const auto& c : cases) {
    SCOPED_TRACE("challenge " + std::to_string(c.id));
    Launch();
    EventsHandler& events = *EventsHandler::Instance();
    events.UnlockChallenge(c.id);
    ASSERT_TRUE(events.JoinChallengeInfo(*events.GetChallengeInfo(c.id)));
    if (c.throughTheRoom) {
      ASSERT_TRUE(SavePlayerProgress());
      ASSERT_NE(ChallengeUI::ShowUI(c.id), nullptr);
      harness->Advance(0.6);
      StartMatch(/*throughTheRoom=*/true);
    } else {
      // The test itself saves nothing on this path, so the judgement after the restart rests on
      // what joining and starting have written.
      ASSERT_TRUE(events.StartChallengeMatch(c.id));
    }
    Quit();  // killed during the match

    Launch(/*settle=*/0);
    ASSERT_TRUE(harness->RunUntil([&] { return Challenge() && Challenge()->Id() == c.id; }, 5)) << "judged at the menu";
    ASSERT_TRUE(harness->RunUntil([&] { return Judged(); }, 5));
    harness->Advance(0.5);
    const ChallengeInfo* judged = EventsHandler::Instance()->JoinedChallenge(c.id);
    if (c.stillJoined) {
      ASSERT_NE(judged, nullptr);
      EXPECT_EQ(judged->Loses, 1);
      EXPECT_TRUE(LossLit(0));
    } else {
      EXPECT_EQ(judged, nullptr) << "its one chance is gone";
      EXPECT_EQ(TextAt(Screen(), "Panel/Collect/Label"), "CHALLENGE LOST");
    }
    // Killed again right after the judgement: the next run must find the verdict stored and not
    // judge the match a second time.
    Quit();
    Launch();
    EXPECT_EQ(Challenge(), nullptr) << "judged once";
    const ChallengeInfo* after = EventsHandler::Instance()->JoinedChallenge(c.id);
    // -1 stands for no longer joined. Challenge 1 must still have 1 loss, where a second judgement
    // would have made it 2, and challenge 7 must still be gone.
    EXPECT_EQ(after ? after->Loses : -1, c.stillJoined ? 1 : -1);
    Quit();
  }
}

// Goes through both payments by the screens' own buttons, cash to unlock and coins to join, then
// plays a won and a lost match with bots filling the room.
TEST_F(ChallengeFlowTest, AFriendsChallengeIsUnlockedAndJoinedForItsPriceThenWonAndLostInItsRoomOfBots) {
  Launch();
  ASSERT_TRUE(TapWhenShown("Events"));
  // Waits for all ten entries, since the one at index 1 is taken next.
  ASSERT_TRUE(harness->RunUntil([] { return EventsUI::Instance() && EventsUI::Instance()->Entries().size() == 10; }, 3));
  harness->Advance(0.5);
  engine::GameObject* party = &EventsUI::Instance()->Entries()[1]->gameObject();
  EXPECT_EQ(TextAt(party, "Unlock/Label"), "UNLOCK - 5,000");
  const int cash = Global::Cash();
  ASSERT_TRUE(TapChild(party, "Unlock"));
  EXPECT_TRUE(harness->RunUntil([] { return PopupUI::Instance() && PopupUI::Instance()->titleText &&
                                            PopupUI::Instance()->titleText->text == "NOT ENOUGH CASH"; }, 2));
  EXPECT_EQ(Global::Cash(), cash) << "nothing taken";
  ASSERT_TRUE(TapWhenShown("No"));
  ASSERT_TRUE(harness->RunUntil([] { return PopupUI::Instance() == nullptr; }, 2));

  // Enough for the price of 5,000, leaving 1,000; the refused try before it must have taken
  // nothing.
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Cash, 6000));
  ASSERT_TRUE(TapChild(party, "Unlock"));
  EXPECT_EQ(Global::Cash(), 1000);
  EXPECT_FALSE(party->Find("Unlock")->ActiveSelf());
  ASSERT_TRUE(TapChild(party, "Enter"));
  ASSERT_TRUE(harness->RunUntil([&] { return Challenge() && Challenge()->Id() == 1; }, 3));
  harness->Advance(0.5);
  EXPECT_EQ(TextAt(Screen(), "Panel/JoinPaid/Label"), "JOIN - 400");
  // 450 less the 400 for joining leaves 50.
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Coins, 450));
  ASSERT_TRUE(TapChild(Screen(), "Panel/JoinPaid"));
  EXPECT_EQ(Global::Coins(), 50);
  ASSERT_TRUE(harness->RunUntil([&] { return Screen() && Screen()->Find("Panel/Play"); }, 3));
  harness->Advance(0.5);
  ASSERT_NE(EventsHandler::Instance()->JoinedChallenge(1), nullptr);

  // Counted before the room opens, to show below that entering it uses up no C_Room item.
  const int roomCards = InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_Room);
  StartMatch(/*throughTheRoom=*/true);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_Room), roomCards) << "a challenge's room is free";
  EXPECT_TRUE(MatchSettings::Current().Is2v2);
  EXPECT_EQ(MatchSettings::Current().Mode, GameMode::Custom);
  WinWithSeat(0);
  GoHomeAndJudge();
  EXPECT_EQ(EventsHandler::Instance()->JoinedChallenge(1)->Wins, 1);

  StartMatch(/*throughTheRoom=*/true);
  WinWithSeat(1);  // the bots' side
  GoHomeAndJudge();
  EXPECT_EQ(EventsHandler::Instance()->JoinedChallenge(1)->Loses, 1);
  EXPECT_TRUE(LossLit(0));
}

// Follows the path of StartMatch by hand, because here "Play" on the mode selection ends in the
// team lobby and no table opens.
TEST_F(ChallengeFlowTest, ALiveChallengeOpensTheTeamLobbyAndStartsNothingBeforeItConfirms) {
  Launch();
  // Exactly the price of joining, so paying leaves 0.
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Coins, 500));
  ASSERT_TRUE(TapWhenShown("Events"));
  ASSERT_TRUE(harness->RunUntil([] { return EventsUI::Instance() && EventsUI::Instance()->Entries().size() == 10; }, 3));
  // TapChild refuses a hidden control, so "Live" is pressed before the "Enter" of entry 7.
  ASSERT_TRUE(TapWhenShown("Live"));
  engine::GameObject* elites = &EventsUI::Instance()->Entries()[7]->gameObject();
  ASSERT_TRUE(TapChild(elites, "Enter"));
  ASSERT_TRUE(harness->RunUntil([&] { return Challenge() && Challenge()->Id() == 7; }, 3));
  harness->Advance(0.5);
  ASSERT_TRUE(TapChild(Screen(), "Panel/JoinPaid"));
  EXPECT_EQ(Global::Coins(), 0);
  ASSERT_TRUE(harness->RunUntil([&] { return Screen() && Screen()->Find("Panel/Play"); }, 3));
  harness->Advance(0.5);
  ASSERT_TRUE(TapChild(Screen(), "Panel/Play"));
  ASSERT_TRUE(harness->RunUntil([&] { return !Challenge(); }, 3));
  ASSERT_TRUE(TapWhenShown("Play"));
  ASSERT_TRUE(harness->RunUntil([] { return MultiplayerTeamUI::Instance() != nullptr; }, 3)) << "the team lobby";
  EXPECT_TRUE(MatchSettings::Current().Is2v2);
  EXPECT_FALSE(EventsHandler::IsPlaying()) << "the match is the challenge's only once the lobby confirms";
  ASSERT_NE(EventsHandler::Instance()->JoinedChallenge(7), nullptr);
  // Reaching the lobby costs no chance: the challenge stays joined with no loss.
  EXPECT_EQ(EventsHandler::Instance()->JoinedChallenge(7)->Loses, 0);
}

}  // namespace
}  // namespace quorrel
