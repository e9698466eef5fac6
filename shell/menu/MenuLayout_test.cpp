// The menu's templates at the screen sizes the game ships for: every button is on screen, clear of
// the notch, and no two buttons overlap.
#include <vector>

#include "engine/ui/Button.h"
#include "shell/menu/OptionsUI.h"
#include "shell/menu/TitleBarUI.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/modes/RulesUI.h"
#include "shell/testing/MenuTestDevice.h"

namespace quorrel {
namespace {

// The comparisons are strict, so boxes that only touch do not overlap: with x ranges 0 to 100 and
// 100 to 200, 100 < 100 is false.
struct Box {
  engine::Vec2 min, max;
  bool Overlaps(const Box& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
};

// Corners 0 and 2 lie diagonally opposite, the lower left and the upper right, so two of the four
// are enough.
Box BoxOf(const engine::GameObject& object) {
  engine::Vec2 corners[4];
  object.Rect().WorldCorners(corners);
  return {corners[0], corners[2]};
}

class MenuLayoutTest : public testing::MenuTestDevice {
 protected:
  // The shown buttons under the screen's root object.
  std::vector<engine::GameObject*> ShownButtons(const engine::GameObject& root) {
    std::vector<engine::Button*> all;
    root.GetComponentsInChildren(all);
    std::vector<engine::GameObject*> shown;
    for (engine::Button* button : all) {
      if (button->gameObject().ActiveInHierarchy()) shown.push_back(&button->gameObject());
    }
    return shown;
  }

  // The vertical axis grows upwards, so a notch at the top lowers the upper limit: on a 1080 high
  // screen with a notch of 60, no button may reach above 1020.
  void ExpectClearLayout(const std::vector<engine::GameObject*>& buttons, float notch) {
    const engine::Vec2 screen = device().GetWorld().ScreenSize();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Box box = BoxOf(*buttons[i]);
      EXPECT_GE(box.min.x, 0) << buttons[i]->Path();
      EXPECT_GE(box.min.y, 0) << buttons[i]->Path();
      EXPECT_LE(box.max.x, screen.x) << buttons[i]->Path();
      EXPECT_LE(box.max.y, screen.y - notch) << buttons[i]->Path();
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(box.Overlaps(BoxOf(*buttons[j]))) << buttons[i]->Path() << " and " << buttons[j]->Path();
      }
    }
  }
};

TEST_F(MenuLayoutTest, EveryScreenFitsDesktopPhoneAndTabletSizes) {
  const struct {
    engine::Vec2 screen;
    float notch;
  } sizes[] = {{{1280, 720}, 0}, {{2340, 1080}, 60}, {{1334, 750}, 0}, {{2048, 1536}, 0}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.screen.x) + "x" + std::to_string(size.screen.y));
    // Size and insets are set before the menu opens, so that its layout is worked out for them.
    device().GetWorld().SetScreenSize(size.screen);
    device().GetWorld().SetSafeAreaInsets({.left = 0, .right = 0, .top = size.notch, .bottom = 0});
    OpenMenu();

    std::vector<engine::GameObject*> menu = ShownButtons(MainMenuUI::Instance()->gameObject());
    const std::vector<engine::GameObject*> bar = ShownButtons(TitleBarUI::Instance()->gameObject());
    // The bar's buttons join the menu's because both are on screen together and may not overlap
    // each other either.
    menu.insert(menu.end(), bar.begin(), bar.end());
    // Without the count, an empty list would pass the layout check unnoticed.
    EXPECT_EQ(menu.size(), 13u + 4u);
    ExpectClearLayout(menu, size.notch);

    // The unary plus turns each lambda into a plain function pointer; without it their types
    // differ and the braced list has no common type.
    for (auto open : {+[] { return static_cast<ScreenBase*>(OptionsUI::ShowUI()); },
                      +[] { return static_cast<ScreenBase*>(GameModeSelectionUI::ShowUI(ModeType::AllType)); },
                      +[] { return static_cast<ScreenBase*>(RulesUI::ShowUI()); }}) {
      ScreenBase* screen = open();
      ASSERT_NE(screen, nullptr);
      harness.Advance(0.3);
      SCOPED_TRACE(screen->gameObject().Name());
      ExpectClearLayout(ShownButtons(screen->gameObject()), 0);
      // Taken down before the next one opens, so that each is measured alone.
      ScreenManager::Instance()->RemoveScreen(*screen);
      harness.Advance(0.3);
    }
  }
}

}  // namespace
}  // namespace quorrel
