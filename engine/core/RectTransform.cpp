/*
 * Turns anchors, pivot, offset and size into rectangles and matrices. Sizes flow down from the
 * screen, since each rectangle depends on its parent's, and world matrices are the product of the
 * local ones from root to object. Nothing is cached, so a change shows in the next query, and each
 * query walks the parent chain again. The setters work backwards from a wanted size or position to
 * the stored fields.
 */
#include "engine/core/RectTransform.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// The owner stays as it was: copying a layout must not tie this transform to another object.
RectTransform& RectTransform::operator=(const RectTransform& other) {
  GameObject* owner = owner_;
  anchorMin = other.anchorMin;
  anchorMax = other.anchorMax;
  pivot = other.pivot;
  anchoredPosition = other.anchoredPosition;
  sizeDelta = other.sizeDelta;
  z = other.z;
  localRotation = other.localRotation;
  localScale = other.localScale;
  owner_ = owner;
  return *this;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

// Inverts the size formula in RectIn: with a parent 400 wide, anchors at 0.25 and 0.75 and a
// wanted width of 300, the anchors already give 200, so sizeDelta becomes 100.
void RectTransform::SetSize(Vec2 size) {
  const Rect parent = ParentRect();
  sizeDelta = size - parent.Size() * (anchorMax - anchorMin);
}

Rect RectTransform::ParentRect() const {
  if (const GameObject* parent = owner_->Parent()) return parent->Rect().LocalRect();
  const Vec2 screen = owner_->GetWorld().ScreenSize();
  return {0, 0, screen.x, screen.y};
}

namespace {

// The rectangle and the anchor point of a transform within its parent's rectangle.
Rect RectIn(const RectTransform& rect, const Rect& parent) {
  const Vec2 size = parent.Size() * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
  // Places the pivot at the local origin: a width of 100 with pivot 0.5 starts at -50.
  return {-rect.pivot.x * size.x, -rect.pivot.y * size.y, size.x, size.y};
}

Vec2 AnchorIn(const RectTransform& rect, const Rect& parent) {
  const Vec2 boxMin = parent.Min() + parent.Size() * rect.anchorMin;
  const Vec2 boxSize = parent.Size() * (rect.anchorMax - rect.anchorMin);
  // The pivot also picks the point within the anchor box: for a parent from -200 to 200 with
  // anchors 0.25 and 0.75, the box runs from -100 to 100 and pivot 0.5 gives 0.
  return boxMin + boxSize * rect.pivot;
}

Affine2D MatrixIn(const RectTransform& rect, const Rect& parent) {
  const Vec2 p = AnchorIn(rect, parent) + rect.anchoredPosition;
  // Scale acts first, then rotation, then the move, so both turn and stretch happen about the
  // pivot.
  return Affine2D::Translation(p) * Affine2D::Rotation(rect.localRotation) *
         Affine2D::Scale({rect.localScale.x, rect.localScale.y});
}

}  // namespace

Rect RectTransform::LocalRect() const { return RectIn(*this, ParentRect()); }

Vec2 RectTransform::AnchorReference() const { return AnchorIn(*this, ParentRect()); }

Vec3 RectTransform::LocalPosition() const {
  const Vec2 p = AnchorReference() + anchoredPosition;
  return {p.x, p.y, z};
}

void RectTransform::SetLocalPosition(Vec3 position) {
  anchoredPosition = position.xy() - AnchorReference();
  z = position.z;
}

Affine2D RectTransform::LocalMatrix() const { return MatrixIn(*this, ParentRect()); }

// From the root down, each level's rectangle from its parent's, so that the chain is walked once
// rather than once per level; the products are taken in the same order as parent * child.
Affine2D RectTransform::LocalToWorld() const {
  constexpr std::size_t kMaxDepth = 32;
  const RectTransform* chain[kMaxDepth];
  std::size_t depth = 0;
  const GameObject* top = owner_;
  // Filled from this object upwards, so chain[0] is the object itself and the last entry is the
  // highest one reached.
  for (; top && depth < kMaxDepth; top = top->Parent()) chain[depth++] = &top->Rect();
  Affine2D world;
  Rect parent;
  if (top) {  // deeper than the chain holds: the rest from above, as before
    world = top->Rect().LocalToWorld();
    parent = top->Rect().LocalRect();
  } else {
    const Vec2 screen = owner_->GetWorld().ScreenSize();
    parent = {0, 0, screen.x, screen.y};
  }
  for (std::size_t i = depth; i-- > 0;) {
    const Affine2D local = MatrixIn(*chain[i], parent);
    // For a true root the local matrix is already the world matrix; otherwise world holds the
    // product of the levels above.
    world = (i + 1 == depth && !top) ? local : world * local;
    parent = RectIn(*chain[i], parent);
  }
  return world;
}

// The local origin is the pivot, so this is the pivot's place in the world; z is passed on as
// stored.
Vec3 RectTransform::WorldPosition() const {
  const Vec2 p = LocalToWorld().Apply({0, 0});
  return {p.x, p.y, z};
}

void RectTransform::SetWorldPosition(Vec3 position) {
  // Stays the identity for a root, whose parent space is the world itself.
  Affine2D parentToWorld;
  if (const GameObject* parent = owner_->Parent()) parentToWorld = parent->Rect().LocalToWorld();
  const Vec2 local = parentToWorld.Inverse().Apply(position.xy());
  SetLocalPosition({local.x, local.y, position.z});
}

static Vec2 Normalised(Vec2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0 ? v * (1.0f / length) : Vec2{0, 0};
}

// World up as seen in the parent's space, at unit length whatever the scale: under a parent turned
// by 90 degrees it is about (1, 0).
Vec2 RectTransform::ParentUp() const {
  Affine2D parentToWorld;
  if (const GameObject* parent = owner_->Parent()) parentToWorld = parent->Rect().LocalToWorld();
  return Normalised(parentToWorld.Inverse().ApplyVector({0, 1}));
}

Vec2 RectTransform::ParentRight() const {
  Affine2D parentToWorld;
  if (const GameObject* parent = owner_->Parent()) parentToWorld = parent->Rect().LocalToWorld();
  return Normalised(parentToWorld.Inverse().ApplyVector({1, 0}));
}

// Goes around the rectangle from its minimum corner, along x first, so neighbouring entries share
// an edge.
void RectTransform::WorldCorners(Vec2 out[4]) const {
  const Rect r = LocalRect();
  const Affine2D m = LocalToWorld();
  out[0] = m.Apply({r.xMin, r.yMin});
  out[1] = m.Apply({r.xMin + r.width, r.yMin});
  out[2] = m.Apply({r.xMin + r.width, r.yMin + r.height});
  out[3] = m.Apply({r.xMin, r.yMin + r.height});
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  // Takes the point back into local space, where the rectangle is upright even if the object is
  // rotated.
  return LocalRect().Contains(LocalToWorld().Inverse().Apply(point));
}

}  // namespace engine
