#pragma once
// Easing curves: each maps the elapsed fraction of a tween (0..1) to the fraction of the way
// covered. Templates and code name them as the option table does ("linear", "easeOutSine", ...).
#include <optional>
#include <string_view>

namespace engine {

enum class EaseType {
  Linear,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
};

// t is clamped to 0..1; every curve gives 0 at 0 and 1 at 1.
float Ease(EaseType type, float t);

std::optional<EaseType> EaseTypeFromName(std::string_view name);
std::string_view EaseTypeName(EaseType type);

}  // namespace engine
