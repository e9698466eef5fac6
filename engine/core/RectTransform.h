#pragma once
// Every object's place on the canvas: anchors and pivot relative to the parent's rectangle, a size,
// a rotation about the depth axis and a scale. World space is screen pixels, origin at the bottom
// left, y up. Objects at the root are placed in the screen's rectangle.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct Rect {
  float xMin = 0, yMin = 0, width = 0, height = 0;
  Vec2 Min() const { return {xMin, yMin}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {xMin + width / 2, yMin + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMin + width && p.y >= yMin && p.y <= yMin + height; }
};

class RectTransform {
 public:
  explicit RectTransform(GameObject& owner) : owner_(&owner) {}
  RectTransform(const RectTransform&) = default;
  RectTransform& operator=(const RectTransform& other);  // keeps its own owner

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  float z = 0;
  float localRotation = 0;  // degrees about the depth axis, counter-clockwise
  Vec3 localScale{1, 1, 1};

  // Fills the parent: anchors at the corners, no size difference.
  void Stretch();
  void SetSize(Vec2 size);  // for fixed anchors: the size itself

  // The rectangle in the object's own space (pivot at the origin).
  Rect LocalRect() const;
  Vec2 Size() const { return LocalRect().Size(); }

  // Position of the pivot in the parent's space (relative to the parent's pivot).
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);

  Affine2D LocalMatrix() const;
  Affine2D LocalToWorld() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  // The screen's up and right axes as seen from the parent's space (unit length).
  Vec2 ParentUp() const;
  Vec2 ParentRight() const;

  // Rotates about the object's own position around the depth axis.
  void Rotate(float degrees) { localRotation += degrees; }

  // World-space corners, counter-clockwise from the bottom left.
  void WorldCorners(Vec2 out[4]) const;
  bool ContainsWorldPoint(Vec2 point) const;

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference() const;

  GameObject* owner_;
};

}  // namespace engine
