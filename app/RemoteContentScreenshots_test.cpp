// The main menu and the options screen in every shipped language, the more-games list (the
// built-in copy), the review prompt and the news and update popups, at the supported sizes, for a
// person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "accounts/cloud/CloudConnection.h"

#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/ShippedLanguages.h"
#include "remote_content/review/InAppReview.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/menu/Scenes.h"
#include "shell/menu/ScreenOpeners.h"
#include "app/testing/ScreenShooter.h"

namespace quorrel {
namespace {

// Drives the app through a harness and saves a named picture at each stop, so a person can judge
// text and layout. Each test opens the menu, brings a screen up by a tap, a hook or an opener,
// lets time run so it settles, then shoots. The assertions guard the route to a picture, not its
// looks. One test writes its own remote configuration before the menu opens, because the popups it
// needs come from that answer.
class RemoteContentScreenshots : public testing::ScreenShooter {};

TEST_P(RemoteContentScreenshots, TheMenuAndTheOptionsInEveryShippedLanguage) {
  OpenMenu();
  // The language changes while the menu is already open, so the menu shot also shows that labels
  // on display follow the change. Options must be closed before the next pass, which shoots the
  // menu again.
  for (const ShippedLanguage& language : ShippedLanguages()) {
    ASSERT_TRUE(LocalizationController::Instance()->SetLanguage(language.code));
    harness.Advance(0.2);
    Shoot("menu_" + std::string(language.code));
    ASSERT_TRUE(TapWhenShown("Options"));
    harness.Advance(0.5);
    Shoot("options_" + std::string(language.code));
    ASSERT_TRUE(harness.Tap("Close"));
    harness.Advance(0.6);
  }
}

TEST_P(RemoteContentScreenshots, TheMoreGamesListAndTheReviewPrompt) {
  OpenMenu();
  ASSERT_TRUE(TapWhenShown("Options"));
  ASSERT_TRUE(TapWhenShown("MoreGames"));
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Find("Game 1") != nullptr; }, 10));
  harness.Advance(0.6);
  Shoot("more_games");
  ASSERT_TRUE(harness.Tap("Close"));
  harness.Advance(0.6);
  // The flag is set through the reference AllowReview returns, before the two hooks run in the
  // order prepare, then show.
  InAppReview::AllowReview() = true;
  MatchScreenHooks::Current().prepareReview();
  MatchScreenHooks::Current().showReview();
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Find("ReviewPromptUI") != nullptr; }, 2));
  harness.Advance(0.2);
  Shoot("review_prompt");
}

TEST_P(RemoteContentScreenshots, TheOtherFeaturesScreensInTheLongestLanguage) {
  OpenMenu();
  ASSERT_TRUE(LocalizationController::Instance()->SetLanguage("de"));
  for (const std::string_view screen : {ScreenOpeners::kLanModeSelection, ScreenOpeners::kCustomRoom,
                                        ScreenOpeners::kRoomCard, ScreenOpeners::kLeaderboard, ScreenOpeners::kReplays}) {
    // A screen nobody registered is skipped without failing, so it leaves no picture.
    if (!ScreenOpeners::Current().Has(screen)) continue;
    ASSERT_TRUE(ScreenOpeners::Current().Open(screen));
    harness.Advance(1);
    Shoot("de_" + std::string(screen));
    // Loading the menu scene afresh gives the next screen a clean start, without relying on a
    // close control in each one.
    ASSERT_TRUE(harness.device().Scenes().LoadScene(kMenuScene));
    harness.Advance(0.6);
  }
}

TEST_P(RemoteContentScreenshots, TheNewsAndTheUpdatePopups) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // OpenMenu can lead to its being read.
  std::ofstream(harness.DataDir() / kEmbeddedRemoteConfigFile)
      << R"({"Version": "1.2.1", "IsNews": true, "NewsTitle": "WEEKEND CUP",
             "NewsHeader": "Double coins all weekend!", "NewsLine1": "Every win pays twice the coins.",
             "NewsLine2": "From Friday to Sunday night.", "NewsLine3": "Good luck at the table!",
             "NewsLink": "https://quorrel.example/news"})";
  OpenMenu();
  ASSERT_TRUE(harness.RunUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the backend answers on its own thread
        return harness.Find("PopupNews") != nullptr;
      },
      10));
  harness.Advance(0.5);
  Shoot("news_popup");
  // The path is looked up inside the popup, so a "No" button elsewhere cannot be picked by
  // mistake.
  engine::GameObject* close = harness.Find("PopupNews")->Find("Panel/No");
  ASSERT_NE(close, nullptr);
  harness.Tap(engine::Harness::CentreOf(*close));
  // The update popup is photographed after the news has been dismissed, so the tap has to come
  // first.
  harness.Advance(1);
  Shoot("update_popup");
}

// Each test runs once per entry in kShotSizes: three sizes, for example, would give twelve runs of
// the four tests.
INSTANTIATE_TEST_SUITE_P(Sizes, RemoteContentScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
