/*
 * Shows a 400x300 group with generated children and compares their screen rectangles with
 * hand-worked values. ShowGroup names the children C0, C1 and so on, in the order of the given
 * sizes. Expected values are written as sums from the group's edges, and since screen y points up
 * while layouts fill downwards, they subtract from the top edge at 510.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

class LayoutGroupTest : public uitest::CanvasTest {
 protected:
  // A 400x300 group at the centre (screen x 440..840, y 210..510) with children of the given sizes.
  GameObject& ShowGroup(const std::string& type, const std::string& fields, const std::vector<Vec2>& sizes) {
    std::string children;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      children += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"(", "rect": {"sizeDelta": [)" +
                  std::to_string(sizes[i].x) + "," + std::to_string(sizes[i].y) + "]}}";
    }
    return Show(R"({"name": "Group", "rect": {"sizeDelta": [400, 300]}, "components": {")" + type + R"(": )" + fields +
                R"(}, "children": [)" + children + "]}");
  }
  // A child's rectangle on screen: left, bottom, width, height.
  static Rect ScreenRect(const GameObject& group, const std::string& child) {
    // Corner 0 is used as the bottom left and corner 2 as the top right, so their difference is
    // the size.
    Vec2 corners[4];
    uitest::ObjectAt(group, child).Rect().WorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  static void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.xMin, expected.xMin);
    EXPECT_FLOAT_EQ(actual.yMin, expected.yMin);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
  }
};

TEST_F(LayoutGroupTest, AColumnStacksFromTheTopWithPaddingSpacingAndAlignment) {
  const GameObject& group = ShowGroup("VerticalLayoutGroup",
                                      R"({"padding": [10, 20, 30, 0], "spacing": 5, "childAlignment": "TopRight"})",
                                      {{100, 50}, {200, 40}});
  // The padding reads left, right, top, bottom: the right edge is 840 - 20 and the top edge 510 -
  // 30. Each child is aligned right by its own width.
  ExpectRect(ScreenRect(group, "C0"), {840 - 20 - 100, 510 - 30 - 50, 100, 50});
  ExpectRect(ScreenRect(group, "C1"), {840 - 20 - 200, 510 - 30 - 50 - 5 - 40, 200, 40});
}

TEST_F(LayoutGroupTest, ARowCentredAndSharingItsWidthSkipsInactiveChildren) {
  GameObject& group = ShowGroup("HorizontalLayoutGroup",
                                R"({"spacing": 10, "childAlignment": "Center", "controlChildWidth": true, "controlChildHeight": true})",
                                {{1, 1}, {1, 1}, {1, 1}});
  uitest::ObjectAt(group, "C1").SetActive(false);
  // The group is laid out again during a frame, so the deactivation shows after a step.
  harness.Step();
  // Two active children share the row: (400 - 10) / 2 = 195, and they take its full height of 300.
  // The block fills the group, so centring moves nothing.
  ExpectRect(ScreenRect(group, "C0"), {440, 210, 195, 300});
  ExpectRect(ScreenRect(group, "C2"), {440 + 195 + 10, 210, 195, 300});
}

TEST_F(LayoutGroupTest, AColumnThatFitsItsContentGrowsWithItsChildren) {
  GameObject& group = ShowGroup("VerticalLayoutGroup", R"({"padding": [0, 0, 10, 10], "spacing": 5, "fitContent": true})",
                                {{100, 100}, {100, 100}, {100, 100}});
  // Three children of 100, two gaps of 5 and padding of 10 at top and bottom make 330, up from
  // 300; the width stays.
  EXPECT_FLOAT_EQ(group.Rect().Size().y, 10 + 300 + 10 + 10);
  EXPECT_FLOAT_EQ(group.Rect().Size().x, 400);
}

TEST_F(LayoutGroupTest, AGridFillsRowsFromTheTopLeft) {
  struct Case {
    std::string fields;
    Rect fourth;  // where the fourth cell goes
  };
  // The fourth cell has index 3. Three columns put it at column 0 of row 1, two columns at column
  // 1 of row 1, and the 500-wide cell, which leaves a single column, at row 3.
  const std::vector<Case> cases = {
      // 400 wide fits three 120-unit cells with 10 between.
      {R"({"cellSize": [120, 80], "spacing": [10, 10]})", {440, 510 - 80 - 10 - 80, 120, 80}},
      {R"({"cellSize": [120, 80], "spacing": [10, 10], "columnCount": 2})", {440 + 130, 510 - 90 - 80, 120, 80}},
      {R"({"cellSize": [500, 80], "columnCount": 0})", {440, 510 - 3 * 80 - 80, 500, 80}},
  };
  for (const auto& [fields, fourth] : cases) {
    SCOPED_TRACE(fields);
    const GameObject& group = ShowGroup("GridLayoutGroup", fields, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    ExpectRect(ScreenRect(group, "C0"), {440, 510 - 80, fourth.width, 80});
    ExpectRect(ScreenRect(group, "C3"), fourth);
  }
}

}  // namespace
}  // namespace engine
