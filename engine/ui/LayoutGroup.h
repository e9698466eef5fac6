#pragma once
// Layout groups place their active children in a row, a column or a grid, inside the group's
// rectangle less its padding. Children are anchored at the group's top left; with the control
// flags a group also sets its children's size, and with fitContent it grows or shrinks itself to
// hold them (a scroll view's content). Layouts are applied once per frame before drawing (see
// ApplyCanvasLayout), children's groups before their parents'.
#include "engine/core/Device.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class ChildAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  void OnEnable() override { LayoutParticipants::Enlist(Device::Current()); }
  void OnDisable() override { LayoutParticipants::Dismiss(Device::Current()); }

  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::TopLeft;
  bool fitContent = false;

  // Places the children now.
  virtual void Arrange() = 0;

 protected:
  // The size of the area inside the padding.
  Vec2 InnerSize() const;
  // Where a block of this size starts inside the inner area, as an offset from its top left
  // (x right, y down).
  Vec2 AlignedStart(Vec2 blockSize) const;
  // Puts a child's top-left corner at offset (x right, y down) from the inner top left.
  void Place(GameObject& child, Vec2 offset, Vec2 size) const;
  // Sets the group's own size along the axes asked for.
  void Resize(Vec2 contentSize, bool width, bool height);
};

// A row (horizontal) or a column.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = false;   // children share the row's width / take the column's width
  bool controlChildHeight = false;  // children take the row's height / share the column's height

  void Arrange() override;

 protected:
  explicit LinearLayoutGroup(bool isHorizontal) : horizontal_(isHorizontal) {}
  LinearLayoutGroup(const LinearLayoutGroup&) = default;

 private:
  bool horizontal_;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, LinearLayoutGroup> {
 public:
  HorizontalLayoutGroup() : Cloneable<HorizontalLayoutGroup, LinearLayoutGroup>(true) {}
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, LinearLayoutGroup> {
 public:
  VerticalLayoutGroup() : Cloneable<VerticalLayoutGroup, LinearLayoutGroup>(false) {}
};

// Equal cells filled row by row from the top left; columnCount 0 fits as many columns as the
// width allows.
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  int columnCount = 0;

  void Arrange() override;
};

}  // namespace engine
