/*
 * Computes child rectangles for rows, columns and grids. Arrange collects the active children,
 * works out the size of the block they form, optionally resizes the group to it, and then places
 * them one by one. Offsets run right and down from the inner top left until Place turns them into
 * anchored positions, where y points up.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// 0 at the start (left or top), 0.5 in the middle, 1 at the end of each axis.
Vec2 AlignmentFactors(ChildAlignment alignment) {
  // Relies on the enum listing the alignments row by row, three to a row: Right is 5, so x is 5 %
  // 3 = 2, giving 1, and y is 5 / 3 = 1, giving 0.5.
  const int index = static_cast<int>(alignment);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

std::vector<GameObject*> LaidOutChildren(const GameObject& group) {
  std::vector<GameObject*> children;
  for (const auto& child : group.Children()) {
    if (child->ActiveSelf() && !child->IsDestroyed()) children.push_back(child.get());
  }
  return children;
}
}  // namespace

Vec2 LayoutGroup::InnerSize() const {
  const Vec2 size = gameObject().Rect().Size();
  // Padding larger than the group gives an empty area, not a negative one.
  return {std::max(0.0f, size.x - padding.left - padding.right), std::max(0.0f, size.y - padding.top - padding.bottom)};
}

Vec2 LayoutGroup::AlignedStart(Vec2 blockSize) const {
  const Vec2 factors = AlignmentFactors(childAlignment);
  const Vec2 inner = InnerSize();
  // A block larger than the inner area gives a negative start unless the factor is 0, so a centred
  // block overflows equally on both sides.
  return {(inner.x - blockSize.x) * factors.x, (inner.y - blockSize.y) * factors.y};
}

void LayoutGroup::Place(GameObject& child, Vec2 offset, Vec2 size) const {
  auto& rect = child.Rect();
  // With both anchors at the parent's top left, sizeDelta is the full size and the position is
  // that of the pivot. For left padding 10, offset 0, width 100 and pivot 0.5, x is 10 + 50 = 60.
  rect.anchorMin = rect.anchorMax = {0, 1};
  rect.sizeDelta = size;
  rect.anchoredPosition = {padding.left + offset.x + rect.pivot.x * size.x,
                           -(padding.top + offset.y) - (1 - rect.pivot.y) * size.y};
}

void LayoutGroup::Resize(Vec2 contentSize, bool width, bool height) {
  auto& rect = gameObject().Rect();
  const Vec2 current = rect.Size();
  rect.SetSize({width ? contentSize.x + padding.left + padding.right : current.x,
                height ? contentSize.y + padding.top + padding.bottom : current.y});
}

void LinearLayoutGroup::Arrange() {
  const auto children = LaidOutChildren(gameObject());
  const std::size_t count = children.size();
  // Main axis first: x for a row, y for a column.
  auto main = [this](Vec2 v) { return horizontal_ ? v.x : v.y; };
  auto cross = [this](Vec2 v) { return horizontal_ ? v.y : v.x; };
  auto make = [this](float mainValue, float crossValue) {
    return horizontal_ ? Vec2{mainValue, crossValue} : Vec2{crossValue, mainValue};
  };
  const bool controlMain = horizontal_ ? controlChildWidth : controlChildHeight;
  const bool controlCross = horizontal_ ? controlChildHeight : controlChildWidth;
  const float gaps = count > 1 ? spacing * static_cast<float>(count - 1) : 0;

  std::vector<Vec2> sizes;
  float total = gaps, widest = 0;
  for (GameObject* child : children) {
    Vec2 size = child->Rect().Size();
    // Children share what the gaps leave: two in a width of 400 with spacing 10 get (400 - 10) / 2
    // = 195 each. The division is reached with at least one child.
    if (controlMain) size = make(std::max(0.0f, (main(InnerSize()) - gaps) / static_cast<float>(count)), cross(size));
    sizes.push_back(size);
    total += main(size);
    widest = std::max(widest, cross(size));
  }
  // Fits the main axis alone; the cross size stays as it was.
  if (fitContent) Resize(make(total, widest), horizontal_, !horizontal_);

  // Read after Resize, because fitting the content changes the inner size that alignment depends
  // on.
  const Vec2 inner = InnerSize();
  if (controlCross) {
    for (Vec2& size : sizes) size = make(main(size), cross(inner));
  }
  const float factorMain = main(AlignmentFactors(childAlignment));
  const float factorCross = cross(AlignmentFactors(childAlignment));
  // The space left over on the main axis, shared out by alignment; total already includes the
  // gaps.
  float position = (main(inner) - total) * factorMain;
  for (std::size_t i = 0; i < count; ++i) {
    const float crossOffset = (cross(inner) - cross(sizes[i])) * factorCross;
    Place(*children[i], make(position, crossOffset), sizes[i]);
    position += main(sizes[i]) + spacing;
  }
}

void GridLayoutGroup::Arrange() {
  const auto children = LaidOutChildren(gameObject());
  const std::size_t count = children.size();
  std::size_t columns = 1;
  if (columnCount > 0) {
    columns = static_cast<std::size_t>(columnCount);
  } else if (cellSize.x + spacing.x > 0) {
    // One spacing is added to the width because n columns have n - 1 gaps: (400 + 10) / (120 + 10)
    // is 3.15, so three fit. A cell wider than the group still gets one column.
    columns = static_cast<std::size_t>(std::max(1.0f, std::floor((InnerSize().x + spacing.x) / (cellSize.x + spacing.x))));
  }
  const std::size_t rows = (count + columns - 1) / columns;
  // A single short row is aligned by the cells it has, not by the full column count.
  const std::size_t usedColumns = std::min(count, columns);
  auto extent = [](std::size_t n, float cell, float gap) {
    // The zero case also keeps the unsigned n - 1 from wrapping round.
    return n == 0 ? 0.0f : static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap;
  };
  const Vec2 block{extent(usedColumns, cellSize.x, spacing.x), extent(rows, cellSize.y, spacing.y)};
  // Changes the height and keeps the width, which the column count may have been derived from.
  if (fitContent) Resize(block, false, true);
  const Vec2 start = AlignedStart(block);
  for (std::size_t i = 0; i < count; ++i) {
    const auto column = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
    Place(*children[i], {start.x + column * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)}, cellSize);
  }
}

}  // namespace engine
