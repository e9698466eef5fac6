#pragma once
// The device's pointer: mouse and touch arrive as press, move and release, and the mouse wheel as
// scrolls (from the window or injected by tests). They are queued and delivered at the start of
// the next frame to the topmost element under the pointer that takes raycasts. Elements outside
// a RectMask's rectangle are not hit inside it, so hidden list items take no taps.
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Device;
class GameObject;
class Component;

class PointerInput {
 public:
  enum class Kind { Press, Move, Release, Scroll };

  // Installs the per-frame delivery on the device; call once per device.
  static PointerInput& Install(Device& device);
  static PointerInput& Of(Device& device);

  void Queue(Kind kind, Vec2 screenPosition);
  // The wheel turned by delta notches with the pointer at screenPosition (see PointerEvent).
  void QueueScroll(Vec2 screenPosition, Vec2 delta);

  // Screen pixels a pressed pointer must move before the press becomes a drag.
  float dragThreshold = 10;

  bool IsPressed() const { return pressed_; }
  bool IsDragging() const { return dragging_; }
  Vec2 Position() const { return position_; }
  Vec2 PressPosition() const { return pressPosition_; }
  // A touch began or the mouse button went down during this frame, and what it hit (or none).
  bool PressBeganThisFrame() const { return pressFrame_ == frame_ && frame_ != 0; }
  GameObject* PressedObject() const { return pressHit_.get(); }
  // A touch ended or the mouse button was released during this frame, anywhere.
  bool TapEndedThisFrame() const { return tapEndedFrame_ == frame_ && frame_ != 0; }
  // Consumes this frame's tap, so that a popup's close tap does not also reach what lies below.
  void ConsumeTap() { tapConsumed_ = true; }
  bool TapConsumed() const { return tapConsumed_; }

  // The topmost raycast target under a screen point, or none.
  static GameObject* HitTest(Device& device, Vec2 screenPosition);

 private:
  struct Event {
    Kind kind;
    Vec2 position;
    Vec2 scrollDelta;
  };
  void Deliver(Device& device);
  void Press(Device& device, Vec2 position);
  void MoveTo(Vec2 position);
  void Release(Device& device, Vec2 position);

  std::deque<Event> queue_;
  Vec2 position_{};
  Vec2 pressPosition_{};
  bool pressed_ = false;
  bool dragging_ = false;
  Ref<GameObject> pressHit_;     // the element hit by the press
  Ref<GameObject> pressTarget_;  // the object whose handler received the press
  Ref<GameObject> dragTarget_;   // the object whose handler takes a drag of this press
  std::uint64_t frame_ = 0;
  std::uint64_t pressFrame_ = 0;
  std::uint64_t tapEndedFrame_ = 0;
  bool tapConsumed_ = false;
  bool installed_ = false;
};

}  // namespace engine
