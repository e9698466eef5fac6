/*
 * Scales the canvas so that its reference resolution fits the screen, and sizes it to cover the
 * whole screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const Vec2 screen = gameObject().GetWorld().ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

void Canvas::Fit() {
  auto& rect = gameObject().Rect();
  const Vec2 screen = gameObject().GetWorld().ScreenSize();
  const float scale = ScaleFactor();
  // A screen without area gives scale 0, which the division below cannot take.
  if (scale <= 0) return;
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = {0, 0};
  // On a 2400x1080 screen, 1280x720 gives min(1.875, 1.5) = 1.5 and a canvas of 1600x720 units.
  rect.sizeDelta = screen * (1.0f / scale);
  rect.localScale = {scale, scale, 1};
}

}  // namespace engine
