#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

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

void RectTransform::SetSize(Vec2 size) {
  const Rect parent = ParentRect();
  sizeDelta = size - parent.Size() * (anchorMax - anchorMin);
}

Rect RectTransform::ParentRect() const {
  if (const GameObject* parent = owner_->Parent()) return parent->Rect().LocalRect();
  const Vec2 screen = owner_->GetWorld().ScreenSize();
  return {0, 0, screen.x, screen.y};
}

Rect RectTransform::LocalRect() const {
  const Rect parent = ParentRect();
  const Vec2 size = parent.Size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  const Vec2 boxMin = parent.Min() + parent.Size() * anchorMin;
  const Vec2 boxSize = parent.Size() * (anchorMax - anchorMin);
  return boxMin + boxSize * pivot;
}

Vec3 RectTransform::LocalPosition() const {
  const Vec2 p = AnchorReference() + anchoredPosition;
  return {p.x, p.y, z};
}

void RectTransform::SetLocalPosition(Vec3 position) {
  anchoredPosition = position.xy() - AnchorReference();
  z = position.z;
}

Affine2D RectTransform::LocalMatrix() const {
  const Vec3 p = LocalPosition();
  return Affine2D::Translation(p.xy()) * Affine2D::Rotation(localRotation) *
         Affine2D::Scale({localScale.x, localScale.y});
}

Affine2D RectTransform::LocalToWorld() const {
  if (const GameObject* parent = owner_->Parent()) return parent->Rect().LocalToWorld() * LocalMatrix();
  return LocalMatrix();
}

Vec3 RectTransform::WorldPosition() const {
  const Vec2 p = LocalToWorld().Apply({0, 0});
  return {p.x, p.y, z};
}

void RectTransform::SetWorldPosition(Vec3 position) {
  Affine2D parentToWorld;
  if (const GameObject* parent = owner_->Parent()) parentToWorld = parent->Rect().LocalToWorld();
  const Vec2 local = parentToWorld.Inverse().Apply(position.xy());
  SetLocalPosition({local.x, local.y, position.z});
}

static Vec2 Normalised(Vec2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0 ? v * (1.0f / length) : Vec2{0, 0};
}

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

void RectTransform::WorldCorners(Vec2 out[4]) const {
  const Rect r = LocalRect();
  const Affine2D m = LocalToWorld();
  out[0] = m.Apply({r.xMin, r.yMin});
  out[1] = m.Apply({r.xMin + r.width, r.yMin});
  out[2] = m.Apply({r.xMin + r.width, r.yMin + r.height});
  out[3] = m.Apply({r.xMin, r.yMin + r.height});
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  return LocalRect().Contains(LocalToWorld().Inverse().Apply(point));
}

}  // namespace engine
