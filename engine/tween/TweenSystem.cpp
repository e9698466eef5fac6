#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Device.h"

namespace engine {

namespace {
struct TweenSystemSlot {
  TweenSystem system;
};
// Accumulated frame times fall short of the exact duration by rounding; this much short is done.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

TweenSystem& TweenSystem::Of(Device& device) {
  TweenSystem& system = device.Static<TweenSystemSlot>().system;
  if (!system.installed_) {
    system.installed_ = true;
    // A running tween moves every frame, and its sums decide the frame it completes in.
    device.AddFrameSystem(
        Device::Phase::Late, [&device, &system] { system.Advance(device); },
        [&system](WakeUp& wake) {
          if (!system.tweens_.empty()) wake.NextFrame();
        });
  }
  return system;
}

Vec3 TweenSystem::Read(const GameObject& object, Property property, bool islocal) {
  if (property == Property::Scale) return object.Rect().localScale;
  return islocal ? object.Rect().LocalPosition() : object.Rect().WorldPosition();
}

void TweenSystem::Write(GameObject& object, Property property, bool islocal, Vec3 value) {
  if (property == Property::Scale) {
    object.Rect().localScale = value;
  } else if (islocal) {
    object.Rect().SetLocalPosition(value);
  } else {
    object.Rect().SetWorldPosition(value);
  }
}

void TweenSystem::Begin(Running& tween, const GameObject& object) {
  tween.begun = true;
  if (tween.mode == Mode::From) return;  // its end points were fixed when it was started
  tween.from = Read(object, tween.property, tween.options.islocal);
  tween.to = tween.mode == Mode::To ? tween.value : tween.from + tween.value;
}

void TweenSystem::Start(GameObject& object, Property property, Mode mode, Vec3 value, TweenOptions options) {
  Stop(object, property);
  options.time = std::max(0.0, options.time);
  options.delay = std::max(0.0, options.delay);
  Running tween;
  tween.target = &object;
  tween.property = property;
  tween.mode = mode;
  tween.value = value;
  tween.options = std::move(options);
  tween.startFrame = Device::Current().GetClock().Frame();
  if (mode == Mode::From) {
    tween.from = value;
    tween.to = Read(object, property, tween.options.islocal);
    Write(object, property, tween.options.islocal, value);
  }
  tweens_.push_back(std::move(tween));
}

void TweenSystem::Stop(const GameObject& object, std::optional<Property> property) {
  for (auto& tween : tweens_) {
    if (tween.target.get() == &object && (!property || tween.property == *property)) tween.finished = true;
  }
}

bool TweenSystem::IsTweening(const GameObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Running& tween) { return !tween.finished && tween.target.get() == &object; });
}

void TweenSystem::Advance(Device& device) {
  const Clock& clock = device.GetClock();
  // Callbacks may start tweens, which appends: index the list and re-read the entry each time.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Running& tween = tweens_[i];
    if (tween.finished) continue;
    GameObject* object = tween.target.get();
    if (!object || object->IsDestroyed()) {
      tween.finished = true;
      continue;
    }
    if (tween.startFrame == clock.Frame()) continue;  // started during this frame: counts from the next
    double step = tween.options.ignoretimescale ? clock.RealDelta() : clock.GameDelta();
    if (tween.waited < tween.options.delay) {
      tween.waited += step;
      if (tween.waited < tween.options.delay) continue;
      step = tween.waited - tween.options.delay;  // the part of this frame after the delay
    }
    if (!tween.begun) Begin(tween, *object);
    tween.elapsed += step;
    const bool done = tween.elapsed >= tween.options.time - kTimeTolerance;
    const float fraction = static_cast<float>(tween.elapsed / tween.options.time);
    Write(*object, tween.property, tween.options.islocal,
          done ? tween.to : Vec3::Lerp(tween.from, tween.to, Ease(tween.options.easetype, fraction)));
    if (done) {
      tween.finished = true;
      auto callback = std::move(tween.options.oncomplete);
      if (callback) callback();  // `tween` may be gone now
    }
  }
  std::erase_if(tweens_, [](const Running& tween) { return tween.finished; });
}

}  // namespace engine
