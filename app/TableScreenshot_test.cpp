// The running table drawn offscreen with the game's own pictures: every seat shows its cards (the
// local hand face up, the others face down), the piles lie in the middle and the seat on turn
// wears its ring.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlHandles.h"
#include "engine/testing/Harness.h"
#include "table/cards/PseudoRandom.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"

namespace quorrel {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class TableScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpDevice(harness.device());
    harness.device().GetWorld().SetScreenSize({kWidth, kHeight});
    MatchSettings::Current().AllowPause = true;
    PseudoRandom::SetSeed(4242);
    harness.device().Scenes().LoadScene("game4");
  }

  void Draw() {
    auto target = engine::OffscreenTarget::Create(kWidth, kHeight, harness.device().GetResources(), harness.device().GetLog());
    ASSERT_TRUE(target) << target.error().message;
    target.value()->Draw(harness.device().GetWorld());
    const auto file = harness.DataDir() / "table.png";
    ASSERT_TRUE(target.value()->SavePng(file).ok());
    engine::SurfaceHandle loaded(IMG_Load(file.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    frame.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }

  SDL_Color At(engine::Vec2 point) const {
    const int x = std::clamp(static_cast<int>(point.x), 0, kWidth - 1);
    const int y = std::clamp(static_cast<int>(point.y), 0, kHeight - 1);
    const auto* row = static_cast<const Uint8*>(frame->pixels) + (kHeight - 1 - y) * frame->pitch;
    SDL_Color c{};
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], frame->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  static bool IsFelt(SDL_Color c) { return c.g > c.r + 25 && c.g > c.b + 15; }
  static bool IsCardBack(SDL_Color c) { return c.b > c.r + 40 && c.b > c.g + 20; }
  static bool IsCardPaper(SDL_Color c) { return c.r > 200 && c.g > 190 && c.b > 170; }
  // A point of the card off its centre (pips, the back's medallion): near its right edge.
  static engine::Vec2 SidePoint(const engine::GameObject& card) {
    engine::Vec2 corners[4];
    card.Rect().WorldCorners(corners);
    return corners[0] + (corners[1] - corners[0]) * 0.85f + (corners[3] - corners[0]) * 0.45f;
  }

  engine::Harness harness{{.name = "table-shot"}};
  engine::DeviceScope scope{harness.device()};
  engine::SurfaceHandle frame;
};

TEST_F(TableScreenshotTest, FourSeatsWithTheirCardsThePilesAndATurnRing) {
  ASSERT_TRUE(harness.RunUntil(
      [] {
        auto* controller = GameController::Instance();
        return controller && controller->PlayerIndex >= 0 && controller->IsAwaitingChoice();
      },
      15));
  harness.Advance(0.5);  // flights have landed
  Draw();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(IsFelt(At({20, 20}))) << "the felt covers the table";

  GameController& controller = *GameController::Instance();
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    int shown = 0;
    for (CardVisibility* slot : controller.players[static_cast<std::size_t>(seat)]->hand->cards) {
      if (!slot->card || !slot->gameObject().ActiveInHierarchy()) continue;
      ++shown;
      const SDL_Color colour = At(SidePoint(slot->gameObject()));
      if (seat == 0) {
        EXPECT_TRUE(IsCardPaper(colour)) << slot->card->name << " is face up";
      } else {
        EXPECT_TRUE(IsCardBack(colour)) << "a face-down card";
      }
    }
    EXPECT_GE(shown, 5);
  }
  EXPECT_TRUE(IsCardBack(At(SidePoint(controller.deck->gameObject())))) << "the draw pile";
  ASSERT_FALSE(TableHandler::Instance()->pile.empty());
  EXPECT_TRUE(IsCardPaper(At(SidePoint(TableHandler::Instance()->pile.back()->gameObject())))) << "the live card";

  // The ring of the seat on turn: a bright blue arc just clockwise of the top of its avatar, apart
  // from the gold of the frame.
  const engine::Image* ringImage = controller.ActivePlayer().turnIndicator.get();
  ASSERT_NE(ringImage, nullptr);
  const engine::GameObject& ringObject = ringImage->gameObject();
  ASSERT_TRUE(ringObject.ActiveInHierarchy());
  engine::Vec2 corners[4];
  ringObject.Rect().WorldCorners(corners);
  const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  const float radius = (corners[2].x - corners[0].x) * 0.46f;
  const SDL_Color ring = At(centre + engine::Vec2{radius * 0.5f, radius * 0.866f});
  EXPECT_TRUE(ring.b > 200 && ring.g > 160 && ring.r < 140)
      << "ring colour rgb(" << int{ring.r} << "," << int{ring.g} << "," << int{ring.b} << ")";
}

}  // namespace
}  // namespace quorrel
