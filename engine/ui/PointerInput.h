#pragma once
// The device's pointer: mouse and touch arrive as press, move and release (from the window or
// injected by tests), are queued, and are delivered at the start of the next frame to the topmost
// element under the pointer that takes raycasts.
#include <deque>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Device;
class GameObject;
class Component;

class PointerInput {
 public:
  enum class Kind { Press, Move, Release };

  // Installs the per-frame delivery on the device; call once per device.
  static PointerInput& Install(Device& device);
  static PointerInput& Of(Device& device);

  void Queue(Kind kind, Vec2 screenPosition);

  bool IsPressed() const { return pressed_; }
  Vec2 Position() const { return position_; }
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
  };
  void Deliver(Device& device);

  std::deque<Event> queue_;
  Vec2 position_{};
  Vec2 pressPosition_{};
  bool pressed_ = false;
  Ref<GameObject> pressTarget_;  // the object whose handler received the press
  std::uint64_t frame_ = 0;
  std::uint64_t tapEndedFrame_ = 0;
  bool tapConsumed_ = false;
  bool installed_ = false;
};

}  // namespace engine
