/*
 * Builds SDL events by hand, passes them straight to the translator and runs a harness frame after
 * each, then looks at the pointer, the keyboard or a component to see what arrived. The events
 * skip SDL's own queue, and the scale and screen size are fixed, so expected positions can be
 * worked out by hand.
 */
#include "engine/render/SdlInput.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"

namespace engine {
namespace {

// SDL_TOUCH_MOUSEID as the last argument makes an event of the kind SDL derives from a touch; the
// default 0 stands for an ordinary mouse.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    // The values follow the field order of SDL's structs. The button state stays 0 even for a
    // press, as Handle goes by the event type alone.
    event.motion = {type, 0, 0, which, 0, x, y, 0, 0};
  } else {
    event.button = {type, 0, 0, which, SDL_BUTTON_LEFT, 0, 1, 0, x, y};
  }
  return event;
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Feeds one event on a window of 640 x 360 units drawn at twice the density, then runs a frame.
  void Feed(const SDL_Event& event) {
    input.Handle(event, {2, 2}, {1280, 720});
    harness.Step();
  }
  // Declared first because members are built in this order and the ones below take its device.
  Harness harness{{.name = "input"}};
  DeviceScope scope{harness.device()};
  PointerInput& pointer = PointerInput::Of(harness.device());
  SdlInput input{pointer, KeyboardInput::Install(harness.device())};
};

TEST_F(SdlInputTest, MousePositionsBecomeScreenPixelsWithYUp) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  EXPECT_TRUE(pointer.IsPressed());
  // x is 10 * 2 = 20 and y is 720 - 20 * 2 = 680; the move below gives 200 and 720 - 600 = 120.
  EXPECT_EQ(pointer.Position(), (Vec2{20, 680}));
  Feed(Mouse(SDL_MOUSEMOTION, 100, 300));
  EXPECT_EQ(pointer.Position(), (Vec2{200, 120}));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 300));
  EXPECT_FALSE(pointer.IsPressed());
  EXPECT_TRUE(pointer.TapEndedThisFrame());
}

TEST_F(SdlInputTest, OneFingerDrivesThePointerAndMouseEventsMadeFromTouchesAreIgnored) {
  Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  EXPECT_TRUE(pointer.IsPressed());
  // Touches are fractions of the screen: 0.25 * 1280 = 320, and (1 - 0.25) * 720 = 540.
  EXPECT_EQ(pointer.Position(), (Vec2{320, 540}));
  // Were this release let through, the pointer would be up while finger 7 is still down.
  Feed(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID));
  Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
  Feed(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  EXPECT_TRUE(pointer.IsPressed());
  EXPECT_EQ(pointer.Position(), (Vec2{320, 540}));
  Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  EXPECT_EQ(pointer.Position(), (Vec2{640, 360}));
  Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  EXPECT_FALSE(pointer.IsPressed());
}

TEST_F(SdlInputTest, WheelTurnsScrollWhereTheMouseIs) {
  struct Recorder : Cloneable<Recorder>, ScrollHandler {
    void OnScroll(const PointerEvent& event) override { scrolls.push_back(event.scrollDelta); }
    std::vector<Vec2> scrolls;
  };
  auto& area = harness.device().GetWorld().Create("Area");
  area.Rect().sizeDelta = {200, 200};  // centred on the screen
  area.AddComponent<Image>();
  auto& recorder = area.AddComponent<Recorder>();
  // The wheel event built below gives no position, so this move has to come first. It puts the
  // mouse at 640, 360 in pixels, the middle of the screen and inside the area.
  Feed(Mouse(SDL_MOUSEMOTION, 320, 180));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Feed(wheel);
  // The flipped direction turns the wheel's 1 into -1.
  EXPECT_EQ(recorder.scrolls, std::vector<Vec2>{(Vec2{0, -1})});
}

TEST_F(SdlInputTest, TypedTextAndEditingKeysReachTheFocusedField) {
  auto& object = harness.device().GetWorld().Create("Name");
  auto& field = object.AddComponent<InputField>();
  field.Focus();
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "ab\u00e9");
  Feed(typed);
  // The last letter takes two bytes in UTF-8 and has to go as one. That leaves "ab"; Left puts the
  // caret before the "b", and Delete removes it.
  Feed(Key(SDLK_BACKSPACE));
  Feed(Key(SDLK_LEFT));
  Feed(Key(SDLK_DELETE));
  EXPECT_EQ(field.GetText(), "a");
  // A function key is not an editing key, so Handle reports that the event was no input.
  EXPECT_FALSE(input.Handle(Key(SDLK_F1), {1, 1}, {1280, 720}));
  Feed(Key(SDLK_RETURN));
  // Enter ends the editing and takes the focus away from the field.
  EXPECT_FALSE(field.IsFocused());
}

TEST_F(SdlInputTest, EscapeAndAPhonesBackKeyAreTheBackKey) {
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Feed(Key(key));
    EXPECT_TRUE(KeyboardInput::Of(harness.device()).BackPressedThisFrame()) << SDL_GetKeyName(key);
  }
}

}  // namespace
}  // namespace engine
