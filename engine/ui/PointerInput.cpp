#include "engine/ui/PointerInput.h"

#include "engine/core/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

namespace {

GameObject* HitInSubtree(GameObject& object, Vec2 point) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
  if (const auto* group = object.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return nullptr;
  // Later siblings draw on top, so they are hit first.
  const auto& children = object.Children();
  for (std::size_t i = children.size(); i-- > 0;) {
    if (GameObject* hit = HitInSubtree(*children[i], point)) return hit;
  }
  const auto* graphic = object.GetComponent<Graphic>();
  if (graphic && graphic->Enabled() && graphic->raycastTarget && object.Rect().ContainsWorldPoint(point)) {
    return &object;
  }
  return nullptr;
}

// The nearest object at or above the hit one that handles pointer input.
GameObject* HandlerObject(GameObject* hit) {
  for (GameObject* object = hit; object; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      if (dynamic_cast<PointerHandler*>(component.get()) && component->IsActiveAndEnabled()) return object;
    }
  }
  return nullptr;
}

template <class Call>
void SendTo(GameObject* object, Call call) {
  if (!object) return;
  std::vector<PointerHandler*> handlers;
  for (const auto& component : object->Components()) {
    if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler && component->IsActiveAndEnabled()) {
      handlers.push_back(handler);
    }
  }
  Ref<GameObject> alive(object);
  for (auto* handler : handlers) {
    if (!alive) return;
    call(*handler);
  }
}

struct PointerSlot {
  PointerInput input;
};

}  // namespace

PointerInput& PointerInput::Of(Device& device) { return device.Static<PointerSlot>().input; }

PointerInput& PointerInput::Install(Device& device) {
  PointerInput& input = Of(device);
  if (!input.installed_) {
    input.installed_ = true;
    device.AddFrameSystem(Device::Phase::Early, [&device, &input] { input.Deliver(device); });
  }
  return input;
}

void PointerInput::Queue(Kind kind, Vec2 screenPosition) { queue_.push_back({kind, screenPosition}); }

GameObject* PointerInput::HitTest(Device& device, Vec2 screenPosition) {
  const auto& roots = device.GetWorld().Roots();
  for (std::size_t i = roots.size(); i-- > 0;) {
    if (GameObject* hit = HitInSubtree(*roots[i], screenPosition)) return hit;
  }
  return nullptr;
}

void PointerInput::Deliver(Device& device) {
  frame_ = device.GetClock().Frame();
  tapConsumed_ = false;
  while (!queue_.empty()) {
    const Event event = queue_.front();
    queue_.pop_front();
    position_ = event.position;
    switch (event.kind) {
      case Kind::Press: {
        pressed_ = true;
        pressPosition_ = event.position;
        GameObject* target = HandlerObject(HitTest(device, event.position));
        pressTarget_ = target;
        SendTo(target, [&](PointerHandler& h) { h.OnPointerDown({event.position, pressPosition_}); });
        break;
      }
      case Kind::Move:
        break;
      case Kind::Release: {
        if (!pressed_) break;
        pressed_ = false;
        tapEndedFrame_ = frame_;
        GameObject* pressed = pressTarget_.get();
        pressTarget_ = {};
        SendTo(pressed, [&](PointerHandler& h) { h.OnPointerUp({event.position, pressPosition_}); });
        if (pressed && HandlerObject(HitTest(device, event.position)) == pressed) {
          SendTo(pressed, [&](PointerHandler& h) { h.OnPointerClick({event.position, pressPosition_}); });
        }
        break;
      }
    }
  }
}

}  // namespace engine
