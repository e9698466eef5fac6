/*
 * Sorts each SDL event by type and queues it as a press, move, release, scroll, text or key on one
 * of two input objects held by reference. Mouse positions arrive in window units and touches as
 * fractions of the window, and both leave as output pixels counted from the bottom. The last mouse
 * position and the finger in charge are kept between events, because a scroll is placed at the one
 * and later touches are checked against the other.
 */
#include "engine/render/SdlInput.h"

#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerInput.h"

namespace engine {

bool SdlInput::Handle(const SDL_Event& event, Vec2 pixelsPerWindowUnit, Vec2 screenSize) {
  const auto mouseAt = [&](int x, int y) {
    // With a scale of 2 and a height of 720, a y of 20 becomes 720 - 40 = 680. The position is
    // stored for wheel events.
    mouse_ = {static_cast<float>(x) * pixelsPerWindowUnit.x, screenSize.y - static_cast<float>(y) * pixelsPerWindowUnit.y};
    return mouse_;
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
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // A flipped wheel reports its values with the sign turned round, so -1 turns them back.
      const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      pointer_.QueueScroll(mouse_, Vec2{event.wheel.preciseX, event.wheel.preciseY} * direction);
      return true;
    }
    case SDL_FINGERDOWN:
      // Later fingers are refused until the first lifts; their moves and lifts then fail the id
      // check below.
      if (fingerDown_) return false;
      fingerDown_ = true;
      finger_ = event.tfinger.fingerId;
      pointer_.Queue(PointerInput::Kind::Press, fingerAt(event.tfinger));
      return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (!fingerDown_ || event.tfinger.fingerId != finger_) return false;
      // A move keeps the finger in charge, and a lift frees the place for the next finger down.
      fingerDown_ = event.type == SDL_FINGERMOTION;
      pointer_.Queue(event.type == SDL_FINGERUP ? PointerInput::Kind::Release : PointerInput::Kind::Move,
                     fingerAt(event.tfinger));
      return true;
    case SDL_TEXTINPUT:
      keyboard_.QueueText(event.text.text);
      return true;
    case SDL_KEYDOWN:
      return HandleKey(event.key);
    default:
      return false;
  }
}

bool SdlInput::HandleKey(const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_BACKSPACE: keyboard_.QueueKey(EditKey::Backspace); return true;
    case SDLK_DELETE: keyboard_.QueueKey(EditKey::Delete); return true;
    case SDLK_LEFT: keyboard_.QueueKey(EditKey::Left); return true;
    case SDLK_RIGHT: keyboard_.QueueKey(EditKey::Right); return true;
    case SDLK_HOME: keyboard_.QueueKey(EditKey::Home); return true;
    case SDLK_END: keyboard_.QueueKey(EditKey::End); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: keyboard_.QueueKey(EditKey::Enter); return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: keyboard_.QueueKey(EditKey::Escape); return true;
    default: return false;
  }
}

void SdlInput::UpdateTextInput() {
  const bool wanted = keyboard_.WantsText();
  // Compares with SDL's current state first, so that calling this every frame does not start or
  // stop text input again and again.
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

}  // namespace engine
