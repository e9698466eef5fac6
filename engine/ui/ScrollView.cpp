#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct Bounds {
  Vec2 min, max;
};

// The object's rectangle in another object's space (axis-aligned around its corners).
Bounds BoundsIn(const GameObject& object, const GameObject& space) {
  Vec2 corners[4];
  object.Rect().WorldCorners(corners);
  const Affine2D toSpace = space.Rect().LocalToWorld().Inverse();
  Bounds bounds{toSpace.Apply(corners[0]), toSpace.Apply(corners[0])};
  for (const Vec2 corner : corners) {
    const Vec2 p = toSpace.Apply(corner);
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
  }
  return bounds;
}

// How far the content must move along one axis to sit within the view: larger content covers the
// view, smaller content rests against the view's start (low edge when startAtMax is false).
float Correction(float contentMin, float contentMax, float viewMin, float viewMax, bool startAtMax) {
  if (contentMax - contentMin <= viewMax - viewMin) return startAtMax ? viewMax - contentMax : viewMin - contentMin;
  if (contentMin > viewMin) return viewMin - contentMin;
  if (contentMax < viewMax) return viewMax - contentMax;
  return 0;
}

// Moves the object by a vector given in the space of `space`.
void MoveBy(GameObject& object, const GameObject& space, Vec2 delta) {
  const Vec2 world = space.Rect().LocalToWorld().ApplyVector(delta);
  const GameObject* parent = object.Parent();
  const Vec2 local = parent ? parent->Rect().LocalToWorld().Inverse().ApplyVector(world) : world;
  object.Rect().anchoredPosition = object.Rect().anchoredPosition + local;
}
}  // namespace

GameObject* ScrollView::Content() const { return contentPath.empty() ? nullptr : gameObject().Find(contentPath); }

GameObject* ScrollView::Viewport() const {
  if (viewportPath.empty()) return &gameObject();
  return gameObject().Find(viewportPath);
}

void ScrollView::ScrollBy(Vec2 screenDelta) {
  GameObject* content = Content();
  GameObject* viewport = Viewport();
  if (!content || !viewport) return;
  Vec2 delta = viewport->Rect().LocalToWorld().Inverse().ApplyVector(screenDelta);
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  MoveBy(*content, *viewport, delta);
  Clamp();
}

void ScrollView::OnScroll(const PointerEvent& event) {
  GameObject* viewport = Viewport();
  if (!viewport) return;
  // The wheel turned away from the user shows what lies above: the content moves down.
  Vec2 delta = event.scrollDelta * -scrollSensitivity;
  const Vec2 screen = viewport->Rect().LocalToWorld().ApplyVector(delta);
  ScrollBy(screen);
}

void ScrollView::Clamp() {
  GameObject* content = Content();
  GameObject* viewport = Viewport();
  if (!content || !viewport) return;
  const Bounds inner = BoundsIn(*content, *viewport);
  const Rect view = viewport->Rect().LocalRect();
  Vec2 correction{};
  if (horizontal) correction.x = Correction(inner.min.x, inner.max.x, view.xMin, view.xMin + view.width, false);
  if (vertical) correction.y = Correction(inner.min.y, inner.max.y, view.yMin, view.yMin + view.height, true);
  if (correction.x != 0 || correction.y != 0) MoveBy(*content, *viewport, correction);
}

}  // namespace engine
