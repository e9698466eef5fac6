// The table and its collections drawn offscreen with the game's own pictures: the felt in three
// themes, and a match with an emoticon and a quick-chat message up. Set QUORREL_SHOT_DIR to keep
// the pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameSetup.h"
#include "app/PlayerServicesSetup.h"
#include "collections/handlers/ThemesHandler.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlHandles.h"
#include "engine/testing/Harness.h"
#include "shell/emoticons/GameChatEmoticonsHandler.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

// The world's screen and the offscreen target are both set up with this size, so one world unit is
// one pixel and At can use a point directly as a pixel index.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class CollectionsScreenshotTest : public ::testing::Test {
 protected:
  // Brings up the device and the player's services, then deals a four-seat table and waits until
  // the controller awaits a choice. The random seed is set before the scene is loaded so that the
  // deal comes out alike in each run. A failed wait ends SetUp, and the test body is then not run.
  void SetUp() override {
    SetUpDevice(harness.device());
    harness.device().GetWorld().SetScreenSize({kWidth, kHeight});
    CreatePlayerServices();
    harness.Step();
    MatchSettings::Current().AllowPause = true;
    PseudoRandom::SetSeed(4242);
    harness.device().Scenes().LoadScene("game4");
    ASSERT_TRUE(harness.RunUntil([] { return GameController::Instance() && GameController::Instance()->IsAwaitingChoice(); }, 15));
    harness.Advance(0.5);
  }

  // Draws the frame, keeps it as name.png when asked, and reads it back.
  void Draw(const std::string& name) {
    auto target = engine::OffscreenTarget::Create(kWidth, kHeight, harness.device().GetResources(), harness.device().GetLog());
    ASSERT_TRUE(target) << target.error().message;
    target.value()->Draw(harness.device().GetWorld());
    const char* keep = std::getenv("QUORREL_SHOT_DIR");
    const auto file = (keep ? std::filesystem::path(keep) : harness.DataDir()) / (name + ".png");
    ASSERT_TRUE(target.value()->SavePng(file).ok());
    engine::SurfaceHandle loaded(IMG_Load(file.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    // Converting to a 32-bit format makes each pixel exactly four bytes, which At relies on when
    // it indexes a row as Uint32.
    frame.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }
  // World y counts up from the bottom while picture rows count down from the top, so y 560 reads
  // row 720 - 1 - 560 = 159. The pitch is in bytes, hence the row is found before the cast to
  // pixels. The point must lie on the screen and a frame must have been drawn.
  SDL_Color At(engine::Vec2 point) const {
    const auto* row = static_cast<const Uint8*>(frame->pixels) + (kHeight - 1 - static_cast<int>(point.y)) * frame->pitch;
    SDL_Color c{};
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[static_cast<int>(point.x)], frame->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  engine::Harness harness{{.name = "collections-shot"}};
  engine::DeviceScope scope{harness.device()};
  engine::SurfaceHandle frame;
};

TEST_F(CollectionsScreenshotTest, TheFeltFollowsTheChosenTheme) {
  struct Case {
    ThemeType theme;
    const char* name;
    bool (*looks)(SDL_Color);
  };
  // The conditions compare channels instead of exact colours: (30, 107, 58) passes as the default
  // green because 107 > 55 and 107 > 73.
  const Case cases[] = {
      {ThemeType::Default, "table-default", [](SDL_Color c) { return c.g > c.r + 25 && c.g > c.b + 15; }},
      {ThemeType::Rose, "table-rose", [](SDL_Color c) { return c.r > c.g + 25; }},
      {ThemeType::PitchBlack, "table-pitchblack", [](SDL_Color c) { return c.r < 40 && c.g < 40 && c.b < 40; }},
  };
  for (const Case& c : cases) {
    ThemesHandler::Instance()->Select(static_cast<std::int32_t>(c.theme));
    harness.Step();
    Draw(c.name);
    ASSERT_TRUE(frame);
    const SDL_Color felt = At({640, 560});
    EXPECT_TRUE(c.looks(felt)) << c.name << ": rgba " << int{felt.r} << "," << int{felt.g} << "," << int{felt.b};
  }
}

TEST_F(CollectionsScreenshotTest, AnEmoticonAndAMessageShowNextToTheirSeats) {
  GameChatEmoticonsHandler& chat = *GameChatEmoticonsHandler::Instance();
  chat.ShowEmoticon(2, 1);
  chat.ShowEmoticon(0, 9);
  chat.ShowMessage(1, 7);
  chat.ShowMessage(2, 4);
  chat.ShowMessage(3, 13);  // the longest line
  // The picture is taken while the emoticons and messages are still up.
  harness.Advance(0.4);
  Draw("match-chat");
  ASSERT_TRUE(frame);
  const engine::GameObject* emoticon = chat.playersEmoticon[2].get();
  ASSERT_NE(emoticon, nullptr);
  const SDL_Color face = At(engine::Harness::CentreOf(*emoticon));
  EXPECT_TRUE(face.r > 200 && face.g > 150 && face.b < 120) << "the yellow face covers the seat's avatar";

  // The open panel is only kept as a picture; no pixel of it is checked.
  chat.TogglePanel();
  harness.Step();
  Draw("match-chat-panel");
}

}  // namespace
}  // namespace quorrel
