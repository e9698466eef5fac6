// What the operator changes without a new build, as a player meets it on a headless device: the
// update and news popups from remote configuration (embedded backend and a real quorrel-cloud),
// the more-games list from the server and, with the server gone, from the built-in copy, the
// language switch on an open screen, and the review prompt only where configuration allows it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "app/GameSetup.h"
#include "common/AnalyticsController.h"
#include "engine/core/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "remote_content/config/RemoteConfigHandler.h"
#include "remote_content/localization/LanguageTable.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/review/InAppReview.h"
#include "remote_content/review/StandInReviewService.h"
#include "server/cloud/testing/CloudTestServer.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/Scenes.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {
namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is written out before
  // the next line runs and a server can read it at once. An existing file is replaced.
  std::ofstream(file, std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& file) {
  // A file that does not exist reads as an empty string, so a search in it simply finds nothing.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run of the app on its own data directory, from the menu.
class GameRun {
 public:
  // Settles what the start depends on: the device's set-up, its settings, the configuration file,
  // and then the link hook, which replaces whatever was set before and records addresses instead
  // of opening them. A null configuration writes no file, and an empty server name leaves that
  // setting alone. The hook holds this object's address, so a run must stay where it was made.
  explicit GameRun(const std::string& cloudServer = "", const nlohmann::json& embeddedConfig = nullptr) {
    SetUpDevice(harness.device());
    harness.device().Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    if (!cloudServer.empty()) harness.device().Settings().SetString(kCloudServerSetting, cloudServer);
    if (!embeddedConfig.is_null()) WriteFile(harness.DataDir() / kEmbeddedRemoteConfigFile, embeddedConfig.dump());
    PlatformServices::Current().openUrl = [this](const std::string& url) { opened.push_back(url); };
  }

  void Start() { StartGame(harness.device(), kMenuScene); }
  // Steps frames (with a little wall time for answers from other threads) until it holds.
  bool Await(const std::function<bool()>& condition, double seconds = 10) {
    return harness.RunUntil(
        [&] {
          // Frames can pass faster than real time, so without this pause the wait could be used up
          // before another thread had time to answer.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return condition();
        },
        seconds);
  }
  // The menu opened and its configuration fetch applied: DefaultGameMode 1 is the marker the
  // tests' configurations carry.
  bool AwaitFetchApplied() {
    // A configuration without the marker makes this wait out its time and return false.
    return Await([] { return GameModeSelectionUI::DefaultGameMode() == GameModeSelectionUI::kWildRule; });
  }
  void ReopenMenu() {
    // Takes the marker back first; left at the value from the earlier fetch, it would end the wait
    // below at once, before the new configuration had arrived.
    GameModeSelectionUI::DefaultGameMode() = GameModeSelectionUI::kClassic;
    ASSERT_TRUE(harness.device().Scenes().LoadScene(kMenuScene));
    ASSERT_TRUE(AwaitFetchApplied());
    harness.Advance(0.5);
  }
  bool TapWhenShown(std::string_view control) {
    if (!Await([&] { return harness.Find(control) != nullptr; }, 5)) return false;
    harness.Advance(0.5);
    return harness.Tap(control);
  }
  PopupUI* ShownPopup(PopupType type) {
    PopupUI* popup = PopupUI::Instance();
    // An instance can outlast its use, so one that is closing or destroyed counts as not shown, as
    // does one of another type.
    return popup && !popup->IsClosing() && !popup->gameObject().IsDestroyed() && popup->Type() == type ? popup : nullptr;
  }
  std::string TextOf(engine::GameObject* object) {
    const auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : "<no label>";
  }
  bool EventSent(std::string_view name) {
    // Needs the space before the name and the line end after it, so NewsOpened does not match a
    // longer name that contains it. It reads the local log, which serves runs without a server.
    return ReadFile(harness.DataDir() / "events.log").find(" " + std::string(name) + "\n") != std::string::npos;
  }

  // Declared before the scope, which needs its device. Members are built in this order, so the
  // device is current by the time the constructor's body runs, and the scope ends before the
  // harness goes.
  engine::Harness harness{{.name = "remote", .frameStep = 1.0 / 30.0}};
  engine::DeviceScope scope{harness.device()};
  std::vector<std::string> opened;
};

TEST(RemoteContentFlowTest, AForcedUpdateBlocksPlayAndBothButtonsLeadToTheStore) {
  GameRun run("", {{"Version", "1.2.1"}, {"ForceUpdate", true}, {"DefaultGameMode", 1}});
  run.Start();
  ASSERT_TRUE(run.Await([&] { return run.ShownPopup(PopupType::PopupForceGameUpdate) != nullptr; }));
  run.harness.Advance(0.5);
  PopupUI* popup = run.ShownPopup(PopupType::PopupForceGameUpdate);
  EXPECT_EQ(popup->titleText->text, "UPDATE!");
  EXPECT_EQ(popup->messageText->text, "Good news! A new version of the game is available.");
  for (const char* button : {"Yes", "No"}) {
    ASSERT_TRUE(run.harness.Tap(button));
    run.harness.Advance(1);
    // Compares the address, so the popup has to be the same one and not a new one opened after the
    // tap.
    EXPECT_EQ(run.ShownPopup(PopupType::PopupForceGameUpdate), popup) << button << " leaves it up";
  }
  EXPECT_EQ(run.opened, (std::vector<std::string>(2, RemoteConfigHandler::kStorePageUrl)));
  (void)run.harness.Tap("SinglePlayer");
  // Whether the tap found the button is not checked; what counts is that no mode screen has opened
  // a second later.
  run.harness.Advance(1);
  EXPECT_EQ(GameModeSelectionUI::Instance(), nullptr) << "the menu below takes no taps";
  run.ReopenMenu();
  EXPECT_NE(run.ShownPopup(PopupType::PopupForceGameUpdate), nullptr) << "a later fetch shows it again, once";
}

TEST(RemoteContentFlowTest, NewsShowsOnceARunAsPlainTextAndOpensItsLink) {
  GameRun run("", {{"IsNews", true}, {"NewsShowOnce", true}, {"NewsTitle", "NEWS"}, {"NewsHeader", "<b>Big</b> day"},
                   {"NewsLine1", "one"}, {"NewsLine2", "two"}, {"NewsLine3", "three"},
                   {"NewsLink", "https://news.test/today"}, {"DefaultGameMode", 1}});
  run.Start();
  ASSERT_TRUE(run.Await([&] { return run.ShownPopup(PopupType::PopupNews) != nullptr; }));
  run.harness.Advance(0.5);
  engine::GameObject& news = run.ShownPopup(PopupType::PopupNews)->gameObject();
  EXPECT_EQ(run.TextOf(news.Find("Panel/Title")), "NEWS");
  EXPECT_EQ(run.TextOf(news.Find("Panel/Header")), "<b>Big</b> day");
  EXPECT_EQ(run.TextOf(news.Find("Panel/Message")), "one\n\ntwo\n\nthree");
  // The text comparisons above would hold with markup on as well, since the tags stay in the
  // string; the flag tells whether they are drawn as plain characters.
  for (const char* path : {"Panel/Title", "Panel/Header", "Panel/Message"}) {
    const engine::GameObject* object = news.Find(path);
    const auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
    ASSERT_NE(label, nullptr) << path;
    EXPECT_FALSE(label->richText) << path << ": never markup";
  }
  ASSERT_TRUE(run.harness.Tap("Yes"));
  run.harness.Advance(1);
  EXPECT_EQ(run.opened, std::vector<std::string>{"https://news.test/today"});
  EXPECT_TRUE(run.EventSent("NewsOpened"));
  // The same configuration is fetched again with its news still on, so a missing popup is due to
  // the once-a-run rule and not to a fetch that has not arrived.
  run.ReopenMenu();
  EXPECT_EQ(run.ShownPopup(PopupType::PopupNews), nullptr) << "shown once this run";
}

TEST(RemoteContentFlowTest, ServerValuesAndTheMoreGamesListComeFromQuorrelCloudThenFromTheBuiltInCopy) {
  cloud::testing::TempDir content;
  const std::filesystem::path configFile = content.Path() / "config.json";
  WriteFile(configFile, R"({"DefaultGameMode": 1, "MaxLeaderboardPlayers": 100})");
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite,
                                         {"--config-file", configFile.string(), "--content-dir", content.Path().string()});
  std::filesystem::copy_file(engine::Resources::DefaultAssetDir() / "UI/Star.png", content.Path() / "star.png");
  // Has the name of a picture but not the content, so the download works and the reading of it
  // fails.
  WriteFile(content.Path() / "broken.png", "this is no picture");
  // The list is written after the server has started, because its logo links need the server's
  // address.
  const std::string logos = server.Process().BaseUrl() + "/v1/content/";
  WriteFile(content.Path() / "MoreGames.xml",
            "<root><MoreGames>"
            "<Game><Title>Star Game</Title><Id>s.1</Id><ImageUrl>" + logos + "star.png</ImageUrl>"
            "<AndroidLink>https://store.test/star</AndroidLink></Game>"
            "<Game><Title>Broken Logo</Title><Id>b.2</Id><ImageUrl>" + logos + "broken.png</ImageUrl>"
            "<AndroidLink>https://store.test/broken</AndroidLink></Game>"
            "<Game><Title>Ourselves</Title><Id>com.quorrel.game</Id><ImageUrl></ImageUrl>"
            "<AndroidLink>https://store.test/us</AndroidLink></Game>"
            "</MoreGames></root>");
  {
    GameRun run(server.Process().BaseUrl());
    run.Start();
    ASSERT_TRUE(run.AwaitFetchApplied());
    EXPECT_EQ(CloudLeaderboardHandler::MaxPlayers(), 100);
    EXPECT_EQ(run.ShownPopup(PopupType::PopupGameUpdate), nullptr);
    // Adds a version, gives the force flag as a string and drops the player limit in one edit. The
    // marker stays, because ReopenMenu waits for it.
    WriteFile(configFile, R"({"DefaultGameMode": 1, "Version": "1.2.1", "ForceUpdate": "yes"})");
    run.ReopenMenu();
    ASSERT_NE(run.ShownPopup(PopupType::PopupGameUpdate), nullptr) << "the edited file applies without a restart";
    EXPECT_EQ(CloudLeaderboardHandler::MaxPlayers(), 50) << "a value the file no longer holds is back to its default";
    ASSERT_TRUE(run.harness.Tap("No"));
    run.harness.Advance(1);
    EXPECT_EQ(run.ShownPopup(PopupType::PopupGameUpdate), nullptr) << "not forced: \"yes\" is no boolean";

    std::vector<std::string> events;  // with a server the events go to it; here they are kept
    AnalyticsController::SetSink([&events](std::string_view name) { events.emplace_back(name); });
    ASSERT_TRUE(run.TapWhenShown("Options"));
    ASSERT_TRUE(run.TapWhenShown("MoreGames"));
    // The rows count from 0, so with three games listed and one dropped, Game 1 is the last to
    // expect.
    ASSERT_TRUE(run.Await([&] { return run.harness.Find("Game 1") != nullptr; }));
    EXPECT_EQ(run.harness.Find("Game 2"), nullptr) << "this game is not offered to itself";
    EXPECT_EQ(run.TextOf(run.harness.Find("Game 0")->Find("Name")), "Star Game");
    ASSERT_TRUE(run.Await([&] { return run.harness.Find("Game 0")->Find("Logo")->ActiveSelf(); }));
    EXPECT_TRUE(run.harness.device().GetLog().Contains("WWW: "));
    // Waits for the refusal first; a logo that is hidden just because it is still loading would
    // pass the next check too.
    ASSERT_TRUE(run.Await([&] { return run.harness.device().GetLog().Contains("was not taken: not a picture"); }));
    EXPECT_FALSE(run.harness.Find("Game 1")->Find("Logo")->ActiveSelf());
    EXPECT_TRUE(run.harness.Find("Game 1")->Find("LogoLoading")->ActiveSelf()) << "its loading mark stays";
    EXPECT_EQ(run.harness.Find("Loading"), nullptr) << "the list is shown";
    ASSERT_TRUE(run.harness.Tap("Download"));
    run.harness.Advance(0.5);
    EXPECT_EQ(run.opened, std::vector<std::string>{"https://store.test/star"});
    // The event's name is the title without its space: Star Game becomes Download_StarGame.
    EXPECT_EQ(events, std::vector<std::string>{"Download_StarGame"});
  }
  // Read while the process still runs, so the second run gets the address of a server that no
  // longer answers.
  const std::string gone = server.Process().BaseUrl();
  server.Process().Kill();
  GameRun offline(gone);
  offline.Start();
  ASSERT_TRUE(offline.TapWhenShown("Options"));
  ASSERT_TRUE(offline.TapWhenShown("MoreGames"));
  ASSERT_TRUE(offline.Await([&] { return offline.harness.Find("Game 1") != nullptr; }, 30));
  EXPECT_TRUE(offline.harness.device().GetLog().Contains("Error fetching xml: "));
  EXPECT_EQ(offline.TextOf(offline.harness.Find("Game 0")->Find("Name")), "Quorrel Solitaire");
  EXPECT_TRUE(offline.harness.Find("Game 0")->Find("Logo")->ActiveSelf()) << "a game without a logo shows the icon";
}

// The shown labels with the English texts they show.
std::vector<std::pair<const engine::Text*, std::string>> ShownLabels(engine::GameObject& root) {
  std::vector<engine::Text*> labels;
  root.GetComponentsInChildren(labels);
  // Keeps a copy of the text beside its label, because the label's own text changes when the
  // language does.
  std::vector<std::pair<const engine::Text*, std::string>> shown;
  for (const engine::Text* label : labels) {
    if (label->gameObject().ActiveInHierarchy()) shown.emplace_back(label, label->text);
  }
  return shown;
}

// The English texts still shown that the table translates.
std::vector<std::string> Untranslated(const std::vector<std::pair<const engine::Text*, std::string>>& labels,
                                      const LanguageTable& table) {
  std::vector<std::string> left;
  for (const auto& [label, english] : labels) {
    const auto found = table.entries.find(LanguageKeyOf(english));
    // Labels without an entry in the table are passed over. One is reported when it does not show
    // the table's text: with MEHR SPIELE in the table for MORE GAMES, any other text on that label
    // puts MORE GAMES in the list.
    if (found != table.entries.end() && LabelTextOf(found->second) != label->text) left.push_back(english);
  }
  return left;
}

TEST(RemoteContentFlowTest, SwitchingTheLanguageChangesEveryLabelOnTheOpenScreen) {
  GameRun run;
  run.Start();
  ASSERT_TRUE(run.TapWhenShown("Options"));
  run.harness.Advance(0.5);
  engine::GameObject* canvas = run.harness.Find("CanvasUIRoot");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(run.TextOf(run.harness.Find("Language")->Find("Label")), "English");
  // Taken once, while the screen is in English. The tables are looked up by the English text, so
  // the list serves the second switch too, when the labels already show French. The pointers stay
  // usable because the screen is not reopened.
  const auto labels = ShownLabels(*canvas);
  // The order in which the button goes through the languages; a third tap returns to English.
  for (const std::string code : {"fr", "de"}) {
    ASSERT_TRUE(run.harness.Tap("Language"));
    run.harness.Advance(0.2);
    ASSERT_EQ(LocalizationController::Instance()->Language(), code);
    // Read from the asset file itself, so the expected texts do not come from the controller under
    // test.
    const LanguageTable table =
        ParseLanguageTable(ReadFile(engine::Resources::DefaultAssetDir() / ("Files/gametext-" + code + ".txt")));
    EXPECT_EQ(Untranslated(labels, table), std::vector<std::string>{}) << code;
  }
  EXPECT_EQ(run.TextOf(run.harness.Find("MoreGames")->Find("Label")), "MEHR SPIELE");
  EXPECT_EQ(run.TextOf(run.harness.Find("Language")->Find("Label")), "Deutsch");
  ASSERT_TRUE(run.harness.Tap("Language"));
  run.harness.Advance(0.2);
  EXPECT_EQ(run.TextOf(run.harness.Find("MoreGames")->Find("Label")), "MORE GAMES");
  EXPECT_EQ(run.harness.device().Settings().GetString(kLanguageSetting), "en");
}

TEST(RemoteContentFlowTest, TheReviewPromptShowsOnlyWhereConfigurationAllowsItAndRecordsTheRating) {
  for (const bool allowed : {false, true}) {
    // Carries the marker in both cases, so a refused prompt is judged after the configuration has
    // arrived and not before.
    GameRun run("", {{"AllowReview", allowed}, {"DefaultGameMode", 1}});
    run.Start();
    ASSERT_TRUE(run.AwaitFetchApplied());
    EXPECT_EQ(InAppReview::AllowReview(), allowed);
    MatchScreenHooks::Current().prepareReview();
    run.harness.Advance(1);
    MatchScreenHooks::Current().showReview();
    // When the prompt is refused, the full two seconds pass, which gives a late one the chance to
    // show.
    const bool shown = run.Await([&] { return run.harness.Find("ReviewPromptUI") != nullptr; }, 2);
    EXPECT_EQ(shown, allowed);
    EXPECT_EQ(run.EventSent("InAppReviewRequested"), allowed);
    if (!allowed) {
      EXPECT_FALSE(std::filesystem::exists(run.harness.DataDir() / StandInReviewService::kRecordFile));
      continue;
    }
    run.harness.Advance(0.3);
    ASSERT_TRUE(run.harness.Tap("Star5"));
    // The record is read after the flow has reported its end, so that both of its lines can be
    // expected there.
    ASSERT_TRUE(run.Await([&] { return run.EventSent("InAppReviewFlowCompleted"); }, 2));
    EXPECT_EQ(run.harness.Find("ReviewPromptUI"), nullptr);
    const std::string record = ReadFile(run.harness.DataDir() / StandInReviewService::kRecordFile);
    EXPECT_NE(record.find("review-1 shown\n"), std::string::npos) << record;
    EXPECT_NE(record.find("review-1 rated 5\n"), std::string::npos) << record;
  }
}

}  // namespace
}  // namespace quorrel
