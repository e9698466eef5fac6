/*
 * Opens the rules over the menu, steps time through the fade-in and presses Close, checking the
 * instance, the alpha and the text.
 */
#include "shell/modes/RulesUI.h"

#include "shell/testing/MenuTestDevice.h"

namespace quorrel {
namespace {

using RulesTest = testing::MenuTestDevice;

TEST_F(RulesTest, FadesInOnceAndCloseTakesItAway) {
  OpenMenu();
  RulesUI* rules = RulesUI::ShowUI();
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(RulesUI::ShowUI(), rules);  // one at a time
  EXPECT_EQ(rules->canvasGroup->alpha, 0);
  // This advance is enough to take alpha from 0 to 1.
  harness.Advance(0.2);
  EXPECT_FLOAT_EQ(rules->canvasGroup->alpha, 1);
  EXPECT_NE(TextOf("Body").find("deuces"), std::string::npos);
  Press("Close");
  EXPECT_EQ(RulesUI::Instance(), nullptr);
}

}  // namespace
}  // namespace quorrel
