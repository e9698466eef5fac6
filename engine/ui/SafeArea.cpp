/*
 * Turns the screen area left free by the device's insets into anchors within the parent, as
 * fractions of the parent's on-screen rectangle.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void SafeArea::Fit() {
  GameObject& object = gameObject();
  const World& world = object.GetWorld();
  const Vec2 screen = world.ScreenSize();
  const World::Insets insets = world.SafeAreaInsets();
  // The parent's rectangle on screen; the safe area becomes anchors within it.
  Vec2 parentMin{0, 0}, parentSize = screen;
  if (const GameObject* parent = object.Parent()) {
    Vec2 corners[4];
    parent->Rect().WorldCorners(corners);
    parentMin = corners[0];
    parentSize = corners[2] - corners[0];
  }
  // An empty parent would mean a division by zero in toAnchor, so the anchors stay as they were.
  if (parentSize.x <= 0 || parentSize.y <= 0) return;
  const Vec2 safeMin{insets.left, insets.bottom};
  const Vec2 safeMax{screen.x - insets.right, screen.y - insets.top};
  auto& rect = object.Rect();
  auto toAnchor = [&](Vec2 p) {
    // With a parent 1000 wide from x = 0, a left inset of 50 gives 0.05.
    return Vec2{std::clamp((p.x - parentMin.x) / parentSize.x, 0.0f, 1.0f),
                std::clamp((p.y - parentMin.y) / parentSize.y, 0.0f, 1.0f)};
  };
  rect.anchorMin = toAnchor(safeMin);
  rect.anchorMax = toAnchor(safeMax);
  // With no offsets left, the rectangle spans exactly its anchors.
  rect.sizeDelta = {0, 0};
  rect.anchoredPosition = {0, 0};
}

}  // namespace engine
