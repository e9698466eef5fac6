/*
 * Scales a panel once at its start, from its own size, its design width and the size of the
 * nearest canvas above it.
 */
#include "shell/screens/UIScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace quorrel {

namespace {
// The search begins at the parent, so a canvas on the panel itself does not count; without any,
// the screen's size is used.
engine::Vec2 CanvasSize(const engine::GameObject& panel) {
  for (const engine::GameObject* object = panel.Parent(); object; object = object->Parent()) {
    if (object->GetComponent<engine::Canvas>()) return object->Rect().Size();
  }
  return panel.GetWorld().ScreenSize();
}
}  // namespace

float UIScaler::Factor(float canvasWidth, float canvasHeight, float panelHeight, float width) {
  if (canvasWidth <= 0 || canvasHeight <= 0 || panelHeight <= 0 || width <= 0) return 1;
  // Canvas 1280 x 720, panel height 900, width 1000: min(0.8, 1.28) * 0.95 = 0.76.
  return std::min(canvasHeight / panelHeight, canvasWidth / width) * kMargin;
}

void UIScaler::Start() {
  engine::GameObject& panel = gameObject();
  const engine::Vec2 size = panel.Rect().Size();
  if (baseWidth < 1) baseWidth = size.x;
  const engine::Vec2 canvas = CanvasSize(panel);
  const float factor = Factor(canvas.x, canvas.y, size.y, baseWidth);
  auto& scale = panel.Rect().localScale;
  scale = {scale.x * factor, scale.y * factor, scale.z};
}

}  // namespace quorrel
