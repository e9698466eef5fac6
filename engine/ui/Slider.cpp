/*
 * Converts between a pointer position, a value and the anchors of the fill and handle objects. A
 * press or drag becomes a fraction of the slider's width and then a value for Set, which limits
 * and stores it, moves both objects and tells the listeners last.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::NormalizedValue() const {
  if (maxValue <= minValue) return 0;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::Set(float value, bool notify) {
  // std::clamp needs ordered bounds, so swapped limits are sorted first.
  const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  // NaN would pass through the clamp; it and both infinities become the low end.
  if (!std::isfinite(value)) value = low;
  value = std::clamp(value, low, high);
  if (wholeNumbers) value = std::round(value);
  const bool changed = value != value_;
  value_ = value;
  // Runs for an unchanged value too, since the limits may have moved.
  ShowValue();
  if (changed && notify) {
    // Looping over a copy lets a listener add or remove listeners.
    const auto listeners = onValueChanged_;
    for (const auto& listener : listeners) listener(value);
  }
}

void Slider::ShowValue() {
  const float t = NormalizedValue();
  if (GameObject* fill = fillPath.empty() ? nullptr : gameObject().Find(fillPath)) {
    auto& rect = fill->Rect();
    rect.anchorMin = {0, rect.anchorMin.y};
    rect.anchorMax = {t, rect.anchorMax.y};
  }
  if (GameObject* handle = handlePath.empty() ? nullptr : gameObject().Find(handlePath)) {
    auto& rect = handle->Rect();
    rect.anchorMin = {t, rect.anchorMin.y};
    rect.anchorMax = {t, rect.anchorMax.y};
  }
}

void Slider::FollowPointer(Vec2 screenPosition) {
  if (!IsInteractable()) return;
  const auto& rect = gameObject().Rect();
  const Vec2 local = rect.LocalToWorld().Inverse().Apply(screenPosition);
  const Rect bounds = rect.LocalRect();
  if (bounds.width <= 0) return;
  const float t = std::clamp((local.x - bounds.xMin) / bounds.width, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace engine
