#pragma once
// Turns SDL's input events into the device's input queues: mouse, touch and wheel into pointer
// input (screen pixels, y up), typed text and editing keys into keyboard input. One finger drives
// the pointer at a time; the mouse events SDL makes up from touches are ignored, so a tap is not
// seen twice.
#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

class KeyboardInput;
class PointerInput;

class SdlInput {
 public:
  SdlInput(PointerInput& pointer, KeyboardInput& keyboard) : pointer_(pointer), keyboard_(keyboard) {}

  // pixelsPerWindowUnit scales mouse positions to output pixels; screenSize is the output's size.
  // True when the event was input.
  bool Handle(const SDL_Event& event, Vec2 pixelsPerWindowUnit, Vec2 screenSize);

  // Lets the window deliver text while an input field has the focus (and only then, so that a
  // platform keyboard is not shown for nothing). Call once a frame.
  void UpdateTextInput();

 private:
  bool HandleKey(const SDL_KeyboardEvent& key);

  PointerInput& pointer_;
  KeyboardInput& keyboard_;
  Vec2 mouse_{};
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace engine
