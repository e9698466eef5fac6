// A phone's touches drive the game as a mouse does: a finger tapping the main menu's "OPTIONS" opens
// the options screen, and its "Close" closes it again; the mouse events the system makes from the
// same touches are not taken a second time.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/render/SdlInput.h"
#include "engine/testing/Harness.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerInput.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/OptionsUI.h"
#include "shell/menu/Scenes.h"

namespace quorrel {
namespace {

constexpr engine::Vec2 kScreen{1280, 720};

class TouchFlowTest : public ::testing::Test {
 protected:
  TouchFlowTest() {
    SetUpDevice(harness.device());
    harness.device().GetWorld().SetScreenSize(kScreen);
    harness.device().Settings().SetInt("FirstTimeLaunch", 1);
    harness.device().Scenes().LoadScene(kMenuScene);
  }

  // A finger down and up again at the centre of the object, as SDL reports touches (0..1, y down),
  // each followed by the mouse event the system makes from it.
  void TapWithFinger(const engine::GameObject& object) {
    const engine::Vec2 at = engine::Harness::CentreOf(object);
    const float x = at.x / kScreen.x, y = 1 - at.y / kScreen.y;
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event finger{};
      finger.type = type;
      finger.tfinger.type = type;
      finger.tfinger.fingerId = 1;
      finger.tfinger.x = x;
      finger.tfinger.y = y;
      input.Handle(finger, {1, 1}, kScreen);
      SDL_Event mouse{};
      mouse.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      mouse.button = {mouse.type, 0, 0, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 0, 1, 0,
                      static_cast<Sint32>(at.x), static_cast<Sint32>(kScreen.y - at.y)};
      input.Handle(mouse, {1, 1}, kScreen);
      harness.Step();
    }
  }

  engine::Harness harness{{.name = "touch", .frameStep = 1.0 / 30.0}};
  engine::DeviceScope scope{harness.device()};
  engine::SdlInput input{engine::PointerInput::Of(harness.device()), engine::KeyboardInput::Install(harness.device())};
};

TEST_F(TouchFlowTest, AFingerOpensAndClosesTheOptionsScreen) {
  ASSERT_TRUE(harness.RunUntil([&] { return harness.Find("Options") != nullptr && MainMenuUI::Instance(); }, 5));
  harness.Advance(1);
  TapWithFinger(*harness.Find("Options"));
  ASSERT_TRUE(harness.RunUntil([] { return OptionsUI::Instance() != nullptr; }, 2)) << "the tap reached the button";
  harness.Advance(1);
  engine::GameObject* close = OptionsUI::Instance()->gameObject().FindDeep("Close");
  ASSERT_NE(close, nullptr);
  TapWithFinger(*close);
  EXPECT_TRUE(harness.RunUntil([] { return OptionsUI::Instance() == nullptr; }, 2)) << "one tap, one close";
}

}  // namespace
}  // namespace quorrel
