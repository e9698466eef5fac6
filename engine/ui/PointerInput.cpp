/*
 * Turns queued presses, moves, releases and wheel turns into handler calls on UI objects. Deliver
 * empties the queue early in the frame; a press picks its targets by hit test, and later moves and
 * the release go to those targets wherever the pointer is. Targets are kept as weak references
 * because a handler may destroy objects, its own included. A press ends either as a drag or as a
 * possible click, not both.
 */
#include "engine/ui/PointerInput.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

GameObject* HitInSubtree(GameObject& object, Vec2 point) {
  // Each early return here drops the whole subtree, not just this object.
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
  if (const auto* group = object.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return nullptr;
  if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled() && !object.Rect().ContainsWorldPoint(point)) {
    return nullptr;
  }
  // Later siblings draw on top, so they are hit first.
  const auto& children = object.Children();
  // Children come before the object's own graphic because they draw over it. The index is
  // unsigned, so the decrement sits in the condition to stop at 0 without wrapping.
  for (std::size_t i = children.size(); i-- > 0;) {
    if (GameObject* hit = HitInSubtree(*children[i], point)) return hit;
  }
  const auto* graphic = object.GetComponent<Graphic>();
  if (graphic && graphic->Enabled() && graphic->raycastTarget && object.Rect().ContainsWorldPoint(point)) {
    return &object;
  }
  return nullptr;
}

template <class Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& component : object.Components()) {
    // The handler classes are not components themselves, so the cast goes sideways from the
    // component to its other base.
    if (dynamic_cast<Handler*>(component.get()) && component->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The nearest object at or above the hit one with a handler of that kind.
template <class Handler>
GameObject* HandlerObject(GameObject* hit) {
  for (GameObject* object = hit; object; object = object->Parent()) {
    if (HasHandler<Handler>(*object)) return object;
  }
  return nullptr;
}

// Gathers the handlers before calling any, since a call may change the object's component list.
// The weak reference ends the loop once a call has destroyed the object.
template <class Handler, class Call>
void SendTo(GameObject* object, Call call) {
  if (!object) return;
  std::vector<Handler*> handlers;
  for (const auto& component : object->Components()) {
    if (auto* handler = dynamic_cast<Handler*>(component.get()); handler && component->IsActiveAndEnabled()) {
      handlers.push_back(handler);
    }
  }
  Ref<GameObject> alive(object);
  for (auto* handler : handlers) {
    if (!alive) return;
    call(*handler);
  }
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct PointerSlot {
  PointerInput input;
};

}  // namespace

PointerInput& PointerInput::Of(Device& device) { return device.Static<PointerSlot>().input; }

PointerInput& PointerInput::Install(Device& device) {
  PointerInput& input = Of(device);
  if (!input.installed_) {
    input.installed_ = true;
    // A held pointer drags and swipes frame by frame.
    device.AddFrameSystem(
        Device::Phase::Early, [&device, &input] { input.Deliver(device); },
        [&input](WakeUp& wake) {
          if (!input.queue_.empty() || input.pressed_) wake.NextFrame();
        });
  }
  return input;
}

void PointerInput::Queue(Kind kind, Vec2 screenPosition) { queue_.push_back({kind, screenPosition, {}}); }

void PointerInput::QueueScroll(Vec2 screenPosition, Vec2 delta) {
  queue_.push_back({Kind::Scroll, screenPosition, delta});
}

GameObject* PointerInput::HitTest(Device& device, Vec2 screenPosition) {
  const auto& roots = device.GetWorld().Roots();
  // Later roots are tried first, like later siblings within a root.
  for (std::size_t i = roots.size(); i-- > 0;) {
    if (GameObject* hit = HitInSubtree(*roots[i], screenPosition)) return hit;
  }
  return nullptr;
}

void PointerInput::Press(Device& device, Vec2 position) {
  pressed_ = true;
  dragging_ = false;
  pressPosition_ = position;
  pressFrame_ = frame_;
  GameObject* hit = HitTest(device, position);
  pressHit_ = hit;
  // Found separately from the press target, so a button can take the press while a scroll view
  // above it takes the drag.
  dragTarget_ = HandlerObject<DragHandler>(hit);
  GameObject* target = HandlerObject<PointerHandler>(hit);
  pressTarget_ = target;
  SendTo<PointerHandler>(target, [&](PointerHandler& h) { h.OnPointerDown({position, pressPosition_, {}, {}}); });
}

void PointerInput::MoveTo(Vec2 position) {
  const Vec2 previous = position_;
  position_ = position;
  // Without a drag handler the press never becomes a drag, so it can still click however far the
  // pointer wandered.
  if (!pressed_ || !dragTarget_) return;
  if (!dragging_) {
    // Moving exactly the threshold still counts as a press: with 10, a distance of 10 stays one
    // and 10.5 starts a drag.
    if (Distance(position, pressPosition_) <= dragThreshold) return;
    dragging_ = true;
    SendTo<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.OnBeginDrag({position, pressPosition_, {}, {}}); });
    // The first drag step carries the whole way from the press, so the content keeps up.
    SendTo<DragHandler>(dragTarget_.get(),
                        [&](DragHandler& h) { h.OnDrag({position, pressPosition_, position - pressPosition_, {}}); });
    return;
  }
  SendTo<DragHandler>(dragTarget_.get(),
                      [&](DragHandler& h) { h.OnDrag({position, pressPosition_, position - previous, {}}); });
}

void PointerInput::Release(Device& device, Vec2 position) {
  if (!pressed_) {
    position_ = position;
    return;
  }
  // The release position counts as a last move. A press at (0, 0) released at (30, 0) with no move
  // between still begins, moves and ends a drag, and does not click.
  MoveTo(position);
  pressed_ = false;
  tapEndedFrame_ = frame_;
  // Kept aside because the flag is cleared before the handlers run, so they already see the
  // pointer as released.
  const bool dragged = dragging_;
  dragging_ = false;
  if (dragged) {
    SendTo<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.OnEndDrag({position, pressPosition_, {}, {}}); });
  }
  dragTarget_ = {};
  // Held weakly: OnPointerUp may free the element, and a new one can take its address.
  const Ref<GameObject> pressed = std::exchange(pressTarget_, {});
  SendTo<PointerHandler>(pressed.get(), [&](PointerHandler& h) { h.OnPointerUp({position, pressPosition_, {}, {}}); });
  // The hit test runs again after OnPointerUp, which may have changed the scene. A destroyed
  // target leaves the reference empty, so whatever now lies there gets no click.
  if (!dragged && pressed && HandlerObject<PointerHandler>(HitTest(device, position)) == pressed.get()) {
    SendTo<PointerHandler>(pressed.get(), [&](PointerHandler& h) { h.OnPointerClick({position, pressPosition_, {}, {}}); });
  }
}

void PointerInput::Deliver(Device& device) {
  // Stored for the whole delivery, so presses and releases are stamped with the frame that the
  // ThisFrame queries compare against.
  frame_ = device.GetClock().Frame();
  tapConsumed_ = false;
  while (!queue_.empty()) {
    // Copied before the pop, so the event stays valid if a handler queues more input.
    const Event event = queue_.front();
    queue_.pop_front();
    switch (event.kind) {
      case Kind::Press:
        position_ = event.position;
        Press(device, event.position);
        break;
      case Kind::Move:
        MoveTo(event.position);
        break;
      case Kind::Release:
        Release(device, event.position);
        break;
      case Kind::Scroll: {
        position_ = event.position;
        GameObject* target = HandlerObject<ScrollHandler>(HitTest(device, event.position));
        SendTo<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll({event.position, event.position, {}, event.scrollDelta}); });
        break;
      }
    }
  }
}

}  // namespace engine
