#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// A 400x300 viewport at the centre (screen y 210..510) over a column of ten 100-unit rows.
constexpr const char* kList = R"({
  "name": "List", "rect": {"sizeDelta": [400, 300]},
  "components": {"ScrollView": {}},
  "children": [
    {"name": "Viewport", "rect": {"stretch": true}, "components": {"Image": {}, "RectMask": {}},
     "children": [
       {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
        "components": {"VerticalLayoutGroup": {"fitContent": true, "controlChildWidth": true}},
        "children": [ROWS]}]}]
})";

std::string ListTemplate() {
  std::string rows;
  for (int i = 0; i < 10; ++i) {
    rows += std::string(i ? "," : "") + R"({"name": "Row)" + std::to_string(i) +
            R"(", "rect": {"sizeDelta": [0, 100]}, "components": {"Image": {}, "Button": {}}})";
  }
  std::string text = kList;
  text.replace(text.find("ROWS"), 4, rows);
  return text;
}

class ScrollViewTest : public uitest::CanvasTest {
 protected:
  void SetUp() override {
    list = &Show(ListTemplate());
    content = &uitest::ObjectAt(*list, "Viewport/Content");
    BindButtons(*list, [this](GameObject& control) { clicked.push_back(control.Name()); });
  }
  // The screen y of the content's top edge.
  float ContentTop() {
    Vec2 corners[4];
    content->Rect().WorldCorners(corners);
    return corners[2].y;
  }

  GameObject* list = nullptr;
  GameObject* content = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(ScrollViewTest, DragsAndTheWheelMoveTheContentWithinItsBounds) {
  EXPECT_FLOAT_EQ(content->Rect().Size().y, 1000);
  EXPECT_FLOAT_EQ(ContentTop(), 510);

  harness.Drag(At(0, 0), At(0, 250));
  EXPECT_FLOAT_EQ(ContentTop(), 760);
  EXPECT_TRUE(clicked.empty());

  // Dragging far past the end stops with the last row at the viewport's bottom.
  harness.Drag(At(0, -100), At(0, 1500));
  EXPECT_FLOAT_EQ(ContentTop(), 210 + 1000);

  // The wheel turned away from the user scrolls back up, never past the top.
  harness.Scroll(At(0, 0), {0, 3});
  harness.Step();
  EXPECT_FLOAT_EQ(ContentTop(), 1210 - 120);
  harness.Scroll(At(0, 0), {0, 100});
  harness.Step();
  EXPECT_FLOAT_EQ(ContentTop(), 510);
}

TEST_F(ScrollViewTest, AShortPressOnARowIsATapAndHiddenRowsTakeNoTaps) {
  // Row1 spans screen y 310..410; a wobble under the drag threshold is still a tap.
  harness.Press(At(0, 0));
  harness.Step();
  harness.Move(At(4, 5));
  harness.Step();
  harness.Release(At(4, 5));
  harness.Step();
  EXPECT_EQ(clicked, std::vector<std::string>{"Row1"});

  // Row3 lies below the viewport: the spot under the mask's bottom edge hits nothing.
  harness.Tap(At(0, -200));
  EXPECT_EQ(clicked.size(), 1u);
  EXPECT_FALSE(IsVisibleOnScreen(uitest::ObjectAt(*content, "Row4")));
  EXPECT_TRUE(IsVisibleOnScreen(uitest::ObjectAt(*content, "Row2")));
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewportRestsAtTheTop) {
  for (int i = 2; i < 10; ++i) world.DestroyImmediate(content->Find("Row" + std::to_string(i)));
  harness.Step();
  EXPECT_FLOAT_EQ(content->Rect().Size().y, 200);
  harness.Drag(At(0, 0), At(0, -120));
  EXPECT_FLOAT_EQ(ContentTop(), 510);
}

}  // namespace
}  // namespace engine
