/*
 * Checks the main menu from the outside: a test opens it on a simulated device, presses controls
 * by name and compares label texts, scene loads and recorded calls with what is expected. The
 * fixture's recorders stand in for hooks and screen openers and append to one list, so the order
 * of calls across features shows too. Recorders for the menu's start must be installed before it
 * opens, those for a later press before that press. Stepping or advancing the harness lets a test
 * look between two events, such as a choice and the load 0.2 s later.
 */
#include "shell/menu/MainMenuUI.h"

#include <chrono>
#include <vector>

#include "shell/menu/MenuHooks.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/menu/ServerClock.h"
#include "shell/menu/TitleBarUI.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/modes/RulesUI.h"
#include "shell/screens/ComingSoonNotice.h"
#include "shell/screens/PopupUI.h"
#include "shell/testing/MenuTestDevice.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using namespace std::chrono_literals;

// Its time never moves and the date counts as known from the start, so a label that counts down in
// a test does so through the menu's own elapsed time, not through this clock.
class FixedServerClock final : public ServerClock {
 public:
  FixedServerClock(std::chrono::sys_seconds now, bool newDay) : now_(now), newDay_(newDay) {}
  bool IsDateFetched() const override { return true; }
  std::chrono::sys_seconds Now() const override { return now_; }
  bool IsNewDay() const override { return newDay_; }

 private:
  std::chrono::sys_seconds now_;
  bool newDay_;
};

// 2024-03-05 23:00:00 UTC
constexpr std::chrono::sys_seconds kLateEvening{std::chrono::sys_days{2024y / 3 / 5} + 23h};

class MainMenuTest : public testing::MenuTestDevice {
 protected:
  MenuHooks& hooks = MenuHooks::Current();
  MatchSettings& match = MatchSettings::Current();
  ScreenOpeners& openers = ScreenOpeners::Current();
  std::vector<std::string> calls;

  // Replaces what the hook held before. The name is captured by value because the hook runs after
  // this call has returned.
  void Record(std::function<void()>& hook, std::string name) {
    hook = [this, name] { calls.push_back(name); };
  }
  // Logs the screen's name, followed by a colon and the argument when there is one, and keeps the
  // request so that a test can call its onConfirm as the opened screen would.
  void RecordOpener(std::string_view name) {
    openers.Register(name, [this, name](const ScreenRequest& request) {
      calls.push_back(std::string(name) + (request.argument.empty() ? "" : ":" + request.argument));
      lastRequest = request;
    });
  }
  // Instance() may still return a popup that has gone, so a destroyed one counts as none.
  const PopupUI* Popup() {
    const PopupUI* popup = PopupUI::Instance();
    return popup && !popup->gameObject().IsDestroyed() ? popup : nullptr;
  }
  ScreenRequest lastRequest;
};

TEST_F(MainMenuTest, StartsWithItsVersionTheTitleBarAndTheStartStepsInOrder) {
  Record(hooks.lookForMatchToRejoin, "rejoin");
  Record(hooks.evaluateEventChallenge, "event");
  Record(hooks.fetchRemoteConfig, "config");
  Record(hooks.activateLiveChat, "chat");
  // Takes the place of the recorder set just above: it still logs "chat" once, and also looks for
  // the title bar at the moment the hook runs.
  hooks.activateLiveChat = [this] {
    calls.push_back("chat");
    EXPECT_NE(TitleBarUI::Instance(), nullptr);  // the title bar opens first
  };
  settings().SetString("VoiceOver", "_Female");
  match.IsPlayingWithFriend = true;

  OpenMenu();

  EXPECT_EQ(TextOf("Version"), "v 1.2.0");
  EXPECT_TRUE(IsShown("TopBar"));
  EXPECT_EQ(calls, (std::vector<std::string>{"rejoin", "event", "config", "chat"}));
  EXPECT_EQ(match.VoiceOver, "_Female");
  EXPECT_FALSE(match.IsPlayingWithFriend);
  EXPECT_EQ(TextOf("GiftTimer"), "");  // no server date
  EXPECT_EQ(TextOf("LeaderboardTimer"), "");
}

TEST_F(MainMenuTest, TheMenusFirstDrawnFrameHasItsTitleBar) {
  settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
  ASSERT_TRUE(device().Scenes().LoadScene(kMenuScene));
  harness.Step();  // the scene is built at the end of this frame, and drawn before its first start
  EXPECT_NE(harness.Find("TopBar"), nullptr);
}

TEST_F(MainMenuTest, SinglePlayerChoosesTheRuleThenLoadsTheTable) {
  Record(hooks.consumeMatchMultipliers, "multipliers");
  hooks.setMultiplayer = [this](bool online) { calls.push_back(online ? "online" : "offline"); };
  // Starts out true so that the check for false below proves that choosing single player resets
  // it.
  match.Is2v2 = true;
  OpenMenu();

  Press("SinglePlayer");
  ASSERT_NE(GameModeSelectionUI::Instance(), nullptr);
  EXPECT_FALSE(IsShown("TeamGroup"));  // the rule variant only
  Press("Wild");
  const engine::GameObject* modes = &GameModeSelectionUI::Instance()->gameObject();
  // One tap and one step stop inside the fade-out, when the old screen and the loader exist
  // together.
  ASSERT_TRUE(harness.Tap("Play"));
  harness.Step();
  ASSERT_NE(GameModeSelectionUI::Instance(), nullptr) << "still fading out";
  EXPECT_GT(MainMenuUI::Instance()->gameObject().SiblingIndex(), modes->SiblingIndex())
      << "the loader is drawn over the fading screen, not under it";
  harness.Advance(0.1);

  EXPECT_TRUE(match.IsWildCardEnabled);
  EXPECT_FALSE(match.Is2v2);
  EXPECT_TRUE(match.AllowPause);
  EXPECT_EQ(match.Mode, GameMode::Default);
  EXPECT_EQ(calls, (std::vector<std::string>{"offline", "multipliers"}));
  EXPECT_TRUE(IsShown("Loader"));
  EXPECT_FALSE(IsShown("TopBar"));
  EXPECT_EQ(tableLoads, 0);  // 0.2 s after the choice

  // Together with the 0.1 s and the step before, this passes the 0.2 s delay, so the count that
  // was still 0 becomes 1.
  harness.Advance(0.2);
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(device().Scenes().ActiveSceneName(), "game4");
}

TEST_F(MainMenuTest, OnlineActionsWithoutNetworkOnlySayNoInternet) {
  RecordOpener(ScreenOpeners::kLeaderboard);
  RecordOpener(ScreenOpeners::kRoomCard);
  OpenMenu();
  for (const char* control : {"MultiPlayer", "CreateRoom", "Leaderboard"}) {
    SCOPED_TRACE(control);
    Press(control);
    const PopupUI* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Type(), PopupType::PopupWithOneButton);
    EXPECT_EQ(popup->titleText->text, "NO INTERNET");
    EXPECT_EQ(popup->messageText->text, "Internet connection is not available. Please check your internet.");
    EXPECT_EQ(GameModeSelectionUI::Instance(), nullptr);
    // The popup must be gone before the next control is pressed, or the next pass could find this
    // one and succeed without a new popup.
    Press("Yes", 0.6);
    EXPECT_EQ(Popup(), nullptr);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(MainMenuTest, OnlineTeamPlayOpensThePairingScreenWhichStartsTheMatch) {
  PlatformServices::Current().isInternetReachable = [] { return true; };
  RecordOpener(ScreenOpeners::kTeamPairing);
  OpenMenu();

  Press("MultiPlayer");
  EXPECT_EQ(Popup(), nullptr);
  ASSERT_TRUE(IsShown("TeamGroup"));
  Press("Team");
  Press("Play");
  EXPECT_TRUE(match.Is2v2);
  EXPECT_FALSE(match.AllowPause);
  EXPECT_EQ(match.Mode, GameMode::Default);
  ASSERT_EQ(calls, (std::vector<std::string>{"TeamPairing"}));

  ASSERT_TRUE(lastRequest.onConfirm);
  Record(hooks.consumeMatchMultipliers, "multipliers");
  lastRequest.onConfirm();  // the lobby found its players
  lastRequest.onConfirm();  // and a late repeat of its start loads nothing more
  harness.Advance(0.3);
  EXPECT_EQ(tableLoads, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"TeamPairing", "multipliers"})) << "the match's cards are used once";
}

TEST_F(MainMenuTest, ButtonsOfLaterScreensUseTheirRegisteredOpenerOrSayTheyAreNotAvailable) {
  const struct {
    const char* control;
    std::string_view screen;
  } cases[] = {
      {"PlayWithFriends", ScreenOpeners::kLanModeSelection},
      {"Events", ScreenOpeners::kEvents},
      {"DailyTasks", ScreenOpeners::kDailyTasks},
      {"Gift", ScreenOpeners::kDailyBonus},
      {"DailyGift", ScreenOpeners::kDailyGift},
  };
  OpenMenu();
  // Each control is pressed twice: first with no opener, which logs a line and shows the notice,
  // then with a recorder registered, which must receive the tap. The list grows over the passes,
  // so only its last entry is compared.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.control);
    Press(entry.control);
    EXPECT_TRUE(log().Contains("Screen \"" + std::string(entry.screen) + "\" is not available yet"));
    ASSERT_NE(Popup(), nullptr) << "the tap is answered on screen";
    EXPECT_EQ(Popup()->titleText->text, kComingSoonTitle);
    harness.Advance(kComingSoonSeconds + 0.6);
    EXPECT_EQ(Popup(), nullptr) << "the notice goes by itself";
    RecordOpener(entry.screen);
    Press(entry.control);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), entry.screen);
  }
}

TEST_F(MainMenuTest, TheFirstRunAsksToLearnAndYesOpensTheRules) {
  OpenMenu(/*firstRun=*/true);

  const PopupUI* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleText->text, "LEARN?");
  EXPECT_EQ(popup->messageText->text, "Would you like to learn how to play?");
  EXPECT_EQ(settings().GetInt("FirstTimeLaunch"), 1);
  EXPECT_EQ(TextOf("GiftTimer"), "");

  harness.Advance(0.3);  // slid in
  Press("Yes", 0.7);
  EXPECT_NE(RulesUI::Instance(), nullptr);
  EXPECT_TRUE(EventSent("FirstTimePopup_LearnPressed"));

  // The stored flag means the question is asked once.
  settings().Load();
  EXPECT_EQ(settings().GetInt("FirstTimeLaunch"), 1);
}

TEST_F(MainMenuTest, OneDailyCheckWaitsAtATimeAndRunsOnceTheDateIsKnown) {
  Record(hooks.lookForLeaderboardPrizes, "prizes");
  OpenMenu();
  MainMenuUI& menu = *MainMenuUI::Instance();
  EXPECT_TRUE(menu.isCheckingBonus);  // waiting for the server date

  // Two more requests arrive while the first check waits, this one directly and one from closing
  // the options screen. Both must end without a check of their own, which is why the list below
  // holds one "prizes" and not three.
  menu.StartRoutine(menu.CheckForDailyBonusDelayed());
  Press("Options");  // closing the last screen asks again
  Press("Close");
  harness.Advance(0.2);

  ServerClock::Install(std::make_shared<FixedServerClock>(kLateEvening, false));
  harness.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"prizes"}));
  EXPECT_FALSE(menu.isCheckingBonus);
  ServerClock::Install(nullptr);
}

TEST_F(MainMenuTest, TheDailyCheckPicksNewDayPrizesOrTheFirstRunQuestion) {
  // The rows show the precedence: a new day wins over a first run, a first run wins over the
  // prizes, and without a date the check goes ahead because it is the first run.
  const struct {
    bool dateKnown, newDay, firstRun;
    std::string expected;
  } cases[] = {
      {true, true, false, "new day"},
      {true, true, true, "new day"},
      {true, false, false, "prizes"},
      {true, false, true, "learn"},
      {false, false, true, "learn"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.expected + (entry.firstRun ? ", first run" : "") + (entry.dateKnown ? "" : ", no date"));
    calls.clear();
    // Drops the first-run flag left by the pass before; otherwise a later first-run row would not
    // get its question.
    settings().DeleteAll();
    Record(hooks.onNewDay, "new day");
    Record(hooks.lookForLeaderboardPrizes, "prizes");
    ServerClock::Install(entry.dateKnown ? std::make_shared<FixedServerClock>(kLateEvening, entry.newDay) : nullptr);
    OpenMenu(entry.firstRun);
    const PopupUI* popup = Popup();
    // The question is a popup and has no hook to record, so it is entered in the list by its
    // title.
    if (popup && popup->titleText && popup->titleText->text == "LEARN?") calls.push_back("learn");
    EXPECT_EQ(calls, std::vector<std::string>{entry.expected});
  }
  ServerClock::Install(nullptr);
}

TEST_F(MainMenuTest, TimersCountDownInRealTimeOnceTheServerDateIsKnown) {
  // At 23:00 UTC the next midnight is 3600 s away, hence the gift timer's first text of 01:00:00.
  ServerClock::Install(std::make_shared<FixedServerClock>(kLateEvening, false));
  hooks.weeklyLeaderboardSecondsLeft = [] { return std::optional<double>(59.0); };
  bool bonusPending = false;
  hooks.isTodayBonusPending = [&] { return bonusPending; };
  OpenMenu();
  // The check ran at real time 1/30 s; the menu shows whole seconds rounded up.
  EXPECT_EQ(TextOf("GiftTimer"), "01:00:00");
  EXPECT_EQ(TextOf("LeaderboardTimer"), "00:59");
  // For example, 1.2 s after the timers were computed, 3600 - 1.2 = 3598.8 rounds up to 3599,
  // shown as 59:59, and 59 - 1.2 = 57.8 rounds up to 58.
  harness.Advance(1.0);
  EXPECT_EQ(TextOf("GiftTimer"), "59:59");  // under an hour: minutes and seconds
  EXPECT_EQ(TextOf("LeaderboardTimer"), "00:58");
  const auto labelHeight = [&](std::string_view timer) {
    return harness.Find(timer)->Parent()->Find("Label")->Rect().anchoredPosition.y;
  };
  EXPECT_GT(labelHeight("LeaderboardTimer"), 0) << "the label makes room for a counting timer";
  // At least 60 s have now passed, more than the 59 the leaderboard had left, so its count is 0
  // and its text empty.
  harness.Advance(59.0);
  EXPECT_EQ(TextOf("LeaderboardTimer"), "");  // blank once nothing is left
  EXPECT_EQ(labelHeight("LeaderboardTimer"), 0) << "and sits in the middle of its button without one";

  // A bonus still to collect blanks the gift timer at the next check.
  bonusPending = true;
  MainMenuUI& menu = *MainMenuUI::Instance();
  menu.StartRoutine(menu.CheckForDailyBonusDelayed());
  harness.Advance(0.2);
  EXPECT_EQ(TextOf("GiftTimer"), "");
  ServerClock::Install(nullptr);
}

// Stands outside the fixture because it needs a device whose scene list lacks the table. The load
// fails after the 0.2 s delay, and the menu must then hide its loader and bring the title bar
// back, or the player would be stuck behind the loader.
TEST(MainMenuWithoutTable, AMatchThatCannotLoadGivesTheMenuBack) {
  engine::Harness harness{{.name = "menu-no-table"}};
  engine::DeviceScope scope(harness.device());
  RegisterScenes(harness.device().Scenes());  // no table scene
  harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
  ASSERT_TRUE(harness.device().Scenes().LoadScene(kMenuScene));
  harness.Advance(0.3);
  MainMenuUI& menu = *MainMenuUI::Instance();
  menu.StartRoutine(menu.LoadGameScene());
  EXPECT_NE(harness.Find("Loader"), nullptr);
  harness.Advance(0.3);
  EXPECT_EQ(harness.device().Scenes().ActiveSceneName(), "menu");
  EXPECT_EQ(harness.Find("Loader"), nullptr);
  EXPECT_NE(harness.Find("TopBar"), nullptr);
  EXPECT_TRUE(harness.device().GetLog().Contains("no scene named game4"));
}

TEST_F(MainMenuTest, ShareSendsTheInvitationTextWithTheLink) {
  std::string shared;
  PlatformServices::Current().shareText = [&](const std::string& text) { shared = text; };
  OpenMenu();
  Press("Share");
  EXPECT_TRUE(log().Contains("invitation links are not available yet"));
  EXPECT_EQ(shared, "");
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->titleText->text, kComingSoonTitle);
  harness.Advance(kComingSoonSeconds + 0.6);

  // This hook answers within the call, so the text has been shared by the time Press returns. The
  // invitation text ends in a space, which keeps the link apart from it.
  hooks.requestInviteLink = [](std::function<void(const std::string&)> onLink) { onLink("https://q.example/i/42"); };
  Press("Share");
  EXPECT_EQ(shared, "Play @quorrel with me https://q.example/i/42");
}

}  // namespace
}  // namespace quorrel
