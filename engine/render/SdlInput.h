#pragma once
// Turns SDL's mouse and touch events into the device's pointer input, in screen pixels with y up.
// One finger drives the pointer at a time; the mouse events SDL makes up from touches are ignored,
// so a tap is not seen twice.
#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

class PointerInput;

class SdlInput {
 public:
  explicit SdlInput(PointerInput& pointer) : pointer_(pointer) {}

  // pixelsPerWindowUnit scales mouse positions to output pixels; screenSize is the output's size.
  // True when the event was pointer input.
  bool Handle(const SDL_Event& event, Vec2 pixelsPerWindowUnit, Vec2 screenSize);

 private:
  PointerInput& pointer_;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace engine
