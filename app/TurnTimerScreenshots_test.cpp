// The last seconds of the local player's turn at the supported sizes: the ring turns to its
// warning colour and a soft tick sounds once a second, while the timer keeps its own rules.
#include <algorithm>

#include "app/testing/ScreenShooter.h"
#include "engine/audio/AudioDevice.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {
namespace {

// Plays into the local player's timed turn, then compares the ring's colour and the tick count at
// two moments: once before the ticks begin and once among them.
class TurnTimerScreenshots : public testing::ScreenShooter {
 protected:
  // The colour on the ring's drawn arc, just right of its top.
  SDL_Color RingColour(const Player& player) {
    engine::Vec2 corners[4];
    const auto* ring = player.turnIndicator.get();
    // Without a ring the colour is all zeros, so the check for blue fails instead of the test
    // crashing.
    if (!ring) return {};
    ring->gameObject().Rect().WorldCorners(corners);
    const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const float radius = (corners[2].x - corners[0].x) * 0.45f;
    // The offset is nearly a unit vector, about 15 degrees clockwise from the top. A ring 100 wide
    // centred at (200, 300) has a radius of 45 here and is sampled at about (211.7, 343.2).
    return At(centre + engine::Vec2{radius * 0.26f, radius * 0.96f});
  }
  // Counts over everything played so far, so the number only makes sense as a running total: 0 at
  // the first look, 3 at the second.
  int Ticks() {
    const auto& played = engine::AudioDevice::Current().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [](const engine::PlayedSound& p) { return p.clip == "Audio/TimerTick"; }));
  }
};

TEST_P(TurnTimerScreenshots, TheLastSecondsOfATurnWarnInColourAndWithATick) {
  // The rules and the seed are set before the game starts, so that the match is dealt under them
  // and repeats from run to run.
  MatchSettings::Current().AllowPause = true;
  MatchSettings::Current().IsWildCardEnabled = true;
  PseudoRandom::SetSeed(4242);
  StartGame(harness.device(), "game4");  // with the app's sound
  ASSERT_TRUE(harness.RunUntil(
      [] {
        auto* controller = GameController::Instance();
        // The order matters: the controller may not exist yet, and the timer is asked only once
        // the local player, index 0, is to choose.
        return controller && controller->PlayerIndex == 0 && controller->IsAwaitingChoice() &&
               TimerHandler::Instance()->IsTimerActive();
      },
      60))
      << "the local player's timed turn";
  const Player& local = *GameController::Instance()->players.front();
  const TimerHandler& timer = *TimerHandler::Instance();
  // Worked out afresh at each call from the game's clock, the one endTime is set against.
  const auto secondsLeft = [&] { return timer.endTime - harness.device().GetClock().GameTime(); };

  // Below 8 but well above 5, so the shot falls before the first tick.
  ASSERT_TRUE(harness.RunUntil([&] { return secondsLeft() < 8; }, 15));
  Shoot("turn_calm");
  const SDL_Color calm = RingColour(local);
  EXPECT_GT(calm.b, 200) << "a blue ring apart from the gold frame: rgb(" << int{calm.r} << "," << int{calm.g} << ","
                         << int{calm.b} << ")";
  EXPECT_EQ(Ticks(), 0) << "no tick before the last seconds";
  const engine::GameObject* wild = harness.Find("WildRule");
  ASSERT_NE(wild, nullptr);
  const engine::GameObject* badge = wild->Find("Badge");
  ASSERT_TRUE(badge && badge->ActiveInHierarchy()) << "the table shows that deuces are wild";
  EXPECT_TRUE(FullyOnScreen(*badge));
  for (const Player* seat : GameController::Instance()->players) {
    EXPECT_FALSE(Overlap(*badge, *seat->gameObject().Find("Avatar")));
    for (const CardVisibility* card : seat->hand->cards) {
      // Inactive cards are not drawn, so their rectangles may lie under the badge without harm.
      if (card->gameObject().ActiveInHierarchy()) {
        EXPECT_FALSE(Overlap(*badge, card->gameObject()));
      }
    }
  }

  // Half way between whole seconds: the ticks at 5, 4 and 3 have sounded and the count is not on
  // the edge of changing.
  ASSERT_TRUE(harness.RunUntil([&] { return secondsLeft() < 2.5; }, 10));
  Shoot("turn_last_seconds");
  const SDL_Color warning = RingColour(local);
  // Calm needs blue above 200 and warning needs it below 120, so no colour can pass both checks.
  EXPECT_TRUE(warning.r > 200 && warning.b < 120)
      << "the warning ring: rgb(" << int{warning.r} << "," << int{warning.g} << "," << int{warning.b} << ")";
  EXPECT_EQ(Ticks(), 3) << "a tick at 5, 4 and 3 seconds left";
  EXPECT_TRUE(timer.IsTimerActive()) << "the turn still has its time";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TurnTimerScreenshots, ::testing::ValuesIn(testing::kShotSizes), testing::SizeName);

}  // namespace
}  // namespace quorrel
