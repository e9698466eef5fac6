#pragma once
// Pointer input delivered to the element under the pointer. A component receives these by
// deriving from PointerHandler; the press goes to the nearest handler at or above the element hit.
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 pressPosition;  // where the press began
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Released over the element it was pressed on.
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace engine
