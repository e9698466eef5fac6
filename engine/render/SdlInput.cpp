#include "engine/render/SdlInput.h"

#include "engine/ui/PointerInput.h"

namespace engine {

bool SdlInput::Handle(const SDL_Event& event, Vec2 pixelsPerWindowUnit, Vec2 screenSize) {
  const auto mouseAt = [&](int x, int y) {
    return Vec2{static_cast<float>(x) * pixelsPerWindowUnit.x, screenSize.y - static_cast<float>(y) * pixelsPerWindowUnit.y};
  };
  const auto fingerAt = [&](const SDL_TouchFingerEvent& touch) {
    return Vec2{touch.x * screenSize.x, (1 - touch.y) * screenSize.y};
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      pointer_.Queue(event.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Press : PointerInput::Kind::Release,
                     mouseAt(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      pointer_.Queue(PointerInput::Kind::Move, mouseAt(event.motion.x, event.motion.y));
      return true;
    case SDL_FINGERDOWN:
      if (fingerDown_) return false;
      fingerDown_ = true;
      finger_ = event.tfinger.fingerId;
      pointer_.Queue(PointerInput::Kind::Press, fingerAt(event.tfinger));
      return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (!fingerDown_ || event.tfinger.fingerId != finger_) return false;
      fingerDown_ = event.type == SDL_FINGERMOTION;
      pointer_.Queue(event.type == SDL_FINGERUP ? PointerInput::Kind::Release : PointerInput::Kind::Move,
                     fingerAt(event.tfinger));
      return true;
    default:
      return false;
  }
}

}  // namespace engine
