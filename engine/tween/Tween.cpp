/*
 * Checks a tween request and passes it to the tween system of the current device. The move and
 * scale forms differ only in the property and mode they give StartTween. Because the device is
 * looked up on each call, the object's own device must be current.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Device.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

using Property = TweenSystem::Property;
using Mode = TweenSystem::Mode;

Status StartTween(GameObject& object, Property property, Mode mode, TweenOptions options) {
  const std::optional<Vec3>& value = property == Property::Position ? options.position : options.scale;
  // Only the field for this property counts: a move with just a scale set is refused. Returning
  // before Start also leaves a running tween of the same kind untouched.
  if (!value) return Error{property == Property::Position ? "a move needs a position" : "a scale needs a scale"};
  // Copied first because `value` refers into `options`, which the next call moves from.
  const Vec3 target = *value;
  TweenSystem::Of(Device::Current()).Start(object, property, mode, target, std::move(options));
  return {};
}

}  // namespace

Status Tween::MoveTo(GameObject& object, TweenOptions options) {
  return StartTween(object, Property::Position, Mode::To, std::move(options));
}
Status Tween::MoveFrom(GameObject& object, TweenOptions options) {
  return StartTween(object, Property::Position, Mode::From, std::move(options));
}
Status Tween::MoveBy(GameObject& object, TweenOptions options) {
  return StartTween(object, Property::Position, Mode::By, std::move(options));
}
Status Tween::ScaleTo(GameObject& object, TweenOptions options) {
  return StartTween(object, Property::Scale, Mode::To, std::move(options));
}
Status Tween::ScaleFrom(GameObject& object, TweenOptions options) {
  return StartTween(object, Property::Scale, Mode::From, std::move(options));
}

void Tween::Stop(GameObject& object) { TweenSystem::Of(Device::Current()).Stop(object); }

bool Tween::IsTweening(const GameObject& object) { return TweenSystem::Of(Device::Current()).IsTweening(object); }

}  // namespace engine
