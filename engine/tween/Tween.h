#pragma once
// Moves and scales of objects over time, configured by an option table:
//
//   engine::TweenOptions options;
//   options.position = engine::Vec3{-2000, 0, 0};
//   options.time = 0.3;
//   options.easetype = engine::EaseType::EaseOutSine;
//   options.islocal = true;
//   options.ignoretimescale = true;
//   engine::Tween::MoveFrom(panel, options);
//
// Tweens run on the device's tween system (late in the frame, after routines). Each object has at
// most one move and one scale tween: starting another of the same kind replaces the running one.
// A tween on an object that is destroyed simply ends, without its completion callback.
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/tween/Easing.h"

namespace engine {

class GameObject;

struct TweenOptions {
  std::optional<Vec3> position;  // a move's destination, start or offset (see below)
  std::optional<Vec3> scale;     // a scale's target or start
  double time = 1;               // seconds from start to end
  double delay = 0;              // seconds before the tween starts
  EaseType easetype = EaseType::EaseOutExpo;
  bool islocal = false;          // move in the parent's space instead of world space
  bool ignoretimescale = false;  // count real time, so a paused game does not stop it
  std::function<void()> oncomplete;
};

class Tween {
 public:
  // To: from where the object is when the tween starts to `position`.
  // From: the object jumps to `position` now and returns to where it was.
  // By: from where the object is when the tween starts, by the offset `position`.
  // The scale forms work the same way on the object's local scale with `scale`.
  // A missing position or scale is an error and starts nothing.
  static Status MoveTo(GameObject& object, TweenOptions options);
  static Status MoveFrom(GameObject& object, TweenOptions options);
  static Status MoveBy(GameObject& object, TweenOptions options);
  static Status ScaleTo(GameObject& object, TweenOptions options);
  static Status ScaleFrom(GameObject& object, TweenOptions options);

  // Ends the object's tweens where they stand, without their callbacks.
  static void Stop(GameObject& object);
  static bool IsTweening(const GameObject& object);
};

}  // namespace engine
