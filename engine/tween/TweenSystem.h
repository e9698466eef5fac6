#pragma once
// The per-device runner behind engine::Tween: holds the running tweens and advances them once per
// frame in the device's late phase.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class Device;

class TweenSystem {
 public:
  enum class Property { Position, Scale };
  enum class Mode { To, From, By };

  // The device's tween system, installed on the device on first use.
  static TweenSystem& Of(Device& device);

  void Start(GameObject& object, Property property, Mode mode, Vec3 value, TweenOptions options);
  // Ends the object's tweens of one property, or all of them, without their callbacks.
  void Stop(const GameObject& object, std::optional<Property> property = std::nullopt);
  bool IsTweening(const GameObject& object) const;

 private:
  struct Running {
    Ref<GameObject> target;
    Property property = Property::Position;
    Mode mode = Mode::To;
    Vec3 value{};
    Vec3 from{}, to{};
    TweenOptions options;
    std::uint64_t startFrame = 0;
    double waited = 0;
    double elapsed = 0;
    bool begun = false;  // the delay has passed and the end points are known
    bool finished = false;
  };

  void Advance(Device& device);
  static Vec3 Read(const GameObject& object, Property property, bool islocal);
  static void Write(GameObject& object, Property property, bool islocal, Vec3 value);
  static void Begin(Running& tween, const GameObject& object);

  std::vector<Running> tweens_;
  bool installed_ = false;
};

}  // namespace engine
