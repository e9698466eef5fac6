#pragma once
// Pointer input delivered to the element under the pointer. A component receives these by
// deriving from the handler classes below; each event goes to the nearest handler of its kind at
// or above the element hit, so a list item's button takes taps while the scroll view around it
// takes drags.
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the previous pointer event (drags)
  Vec2 scrollDelta;    // wheel notches: y > 0 away from the user, x > 0 to the right (scrolls)
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Released over the element it was pressed on, without a drag in between.
  virtual void OnPointerClick(const PointerEvent&) {}
};

// A drag begins once a pressed pointer has moved further than the drag threshold; the press then
// no longer counts as a click.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace engine
