/*
 * Exercises popups through their templates, taps and frames of 0.02 s: their contents, the slides,
 * the ways of closing and which action runs in the end. Callbacks made by Record append a name to
 * ran, so a test can compare both the choice and the number of runs. Where a popup's end matters,
 * a Ref tells whether it is destroyed, since the plain reference must not be used after that.
 * Lifetimes are checked shortly before and after the moment they should end.
 */
#include "shell/screens/PopupUI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace quorrel {
namespace {

class PopupTest : public ::testing::Test {
 protected:
  std::vector<std::string> ran;  // before the harness: popups left open run their actions as it goes
  engine::Harness harness{{.name = "popups", .frameStep = 0.02}};
  engine::DeviceScope scope{harness.device()};
  engine::World& world = harness.device().GetWorld();
  engine::GameObject& canvas = harness.CreateCanvas();
  const engine::Vec2 besideThePanel{40, 40};

  // Throws when the template is missing, since a reference cannot be null and the test could not
  // go on.
  PopupUI& Show(PopupType type) {
    PopupUI* popup = PopupUI::ShowUI(type);
    if (!popup) throw std::runtime_error("no popup " + PopupUI::TemplatePath(type));
    return *popup;
  }
  PopupUI::Action Record(std::string what) {
    // The text is captured by value and so outlives the call, but ran is reached through the
    // fixture, which must outlive the popup's actions.
    return [this, what] { ran.push_back(what); };
  }
  double Now() { return harness.device().GetClock().RealTime(); }
  // Steps until just before the frame at which a tap started now would end at `time`.
  void AdvanceToTapEndingAt(double time) { harness.Advance(time - Now() - 2 * harness.FrameStep()); }
};

// What a popup of one kind must look like as it is created. An empty string is not the same as
// none: the element must then exist and hold no text.
struct KindCase {
  PopupType type;
  std::optional<std::string> title;    // none: the kind has no title element
  std::optional<std::string> message;  // likewise; "*" = some authored text
  std::vector<std::pair<std::string, std::string>> buttons;  // control name, label
};

TEST_F(PopupTest, EveryKindOpensWithItsTitleTextAndButtons) {
  const std::string update = "Good news! A new version of the game is available.";
  const KindCase cases[] = {
      {PopupType::Popup, "", "", {{"Yes", "YES"}, {"No", "NO"}}},
      {PopupType::PopupTitleOnly, "", std::nullopt, {}},
      {PopupType::PopupDescriptionOnly, std::nullopt, "", {}},
      {PopupType::PopupTitleAndPhrase, "", "", {}},
      {PopupType::PopupWithOneButton, "", "", {{"Yes", "OK"}}},
      {PopupType::PopupMiniGame, "FREE REWARD", "", {{"Yes", "WATCH"}, {"No", "NO"}}},
      {PopupType::PopupSameUserConflict, "SYNC CONFLICT", "*", {{"Yes", "CLOUD"}, {"No", "DEVICE"}}},
      {PopupType::PopupDifferentUserConflict, "ACCOUNT CONFLICT", "*", {{"Yes", "LOAD"}, {"No", "SIGN OUT"}}},
      {PopupType::PopupGameUpdate, "UPDATE!", update, {{"Yes", "UPDATE"}, {"No", "LATER"}}},
      {PopupType::PopupForceGameUpdate, "UPDATE!", update, {{"Yes", "UPDATE"}, {"No", "STORE"}}},
      {PopupType::PopupNews, "", "", {{"Yes", "OPEN"}, {"No", "CLOSE"}}},
  };
  // A kind added to the enum without a row here stops the test.
  ASSERT_EQ(std::size(cases), EnumNames<PopupType>::values.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)));
    PopupUI& popup = Show(c.type);
    EXPECT_EQ(PopupUI::Instance(), &popup);
    EXPECT_EQ(popup.Type(), c.type);
    EXPECT_EQ(popup.gameObject().Name(), ToString(c.type));
    ASSERT_NE(popup.panel, nullptr);
    EXPECT_EQ(popup.titleText != nullptr, c.title.has_value());
    if (c.title && popup.titleText) {
      EXPECT_EQ(popup.titleText->text, *c.title);
    }
    EXPECT_EQ(popup.messageText != nullptr, c.message.has_value());
    if (c.message && popup.messageText) {
      if (*c.message == "*") {
        EXPECT_FALSE(popup.messageText->text.empty());
      } else {
        EXPECT_EQ(popup.messageText->text, *c.message);
      }
    }
    std::vector<engine::Button*> buttons;
    popup.gameObject().GetComponentsInChildren(buttons);
    ASSERT_EQ(buttons.size(), c.buttons.size());
    // Compared by position, so the order of the buttons in the template counts too.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->gameObject().Name(), c.buttons[i].first);
      const auto* label = buttons[i]->gameObject().GetComponentInChildren<engine::Text>();
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text, c.buttons[i].second);
    }

    popup.SetData("NEW TITLE", "New text.");
    popup.SetData("", "");  // empty texts keep what is shown
    if (popup.titleText) {
      EXPECT_EQ(popup.titleText->text, "NEW TITLE");
    }
    if (popup.messageText) {
      EXPECT_EQ(popup.messageText->text, "New text.");
    }
    popup.DestroyImmediate();
  }
  EXPECT_EQ(PopupUI::Instance(), nullptr);
}

TEST_F(PopupTest, ThePanelSlidesInOnTheFirstFrameAndOutWhenClosing) {
  PopupUI& popup = Show(PopupType::PopupTitleOnly);
  engine::GameObject& panel = *popup.panel;
  const float home = panel.Rect().LocalPosition().x;
  EXPECT_FALSE(panel.ActiveSelf());
  harness.Step();
  EXPECT_TRUE(panel.ActiveSelf());
  // The first frame only places the panel at its start, 2000 to the left; the 0.3 s slide follows.
  EXPECT_NEAR(panel.Rect().LocalPosition().x, home - 2000, 1e-3);
  harness.Advance(0.3);
  EXPECT_NEAR(panel.Rect().LocalPosition().x, home, 1e-3);

  const engine::Ref<PopupUI> ref(&popup);
  popup.DestroyAfter(0);
  // The slide ends at 0.3 s but the object lives until 0.5, so it is still there at the first
  // check and gone after another 0.2.
  harness.Advance(0.3);
  EXPECT_NEAR(panel.Rect().LocalPosition().x, home + 2000, 1e-3);
  EXPECT_TRUE(ref);
  harness.Advance(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(PopupTest, ATimedPopupIsTappedAwayOnlyAfterHalfASecond) {
  // A button filling the canvas below the popup; it records any press that gets past the blocker.
  engine::GameObject& below = world.Create("Below", &canvas);
  below.Rect().Stretch();
  below.AddComponent<engine::Image>();
  auto& belowButton = below.AddComponent<engine::Button>();
  belowButton.AddClickListener(Record("below"));

  PopupUI& popup = Show(PopupType::PopupTitleOnly).SetData("PLAY!", "").SetOnDestroyAction(Record("closed"));
  const engine::Ref<PopupUI> ref(&popup);
  const double shown = Now();
  popup.DestroyAfter(3);

  // The tap itself takes two frames, so this advances 0.36 s and the release falls at 0.4, before
  // the window opens at 0.5.
  AdvanceToTapEndingAt(shown + 0.4);
  harness.Tap(besideThePanel);
  EXPECT_NEAR(Now(), shown + 0.4, 1e-6);
  EXPECT_FALSE(popup.IsClosing());
  EXPECT_TRUE(engine::PointerInput::Of(harness.device()).TapConsumed());  // modal even when ignored

  AdvanceToTapEndingAt(shown + 0.6);
  // At 0.6 the tap lies in the window from 0.5 to 3 and closes the popup long before its timer.
  harness.Tap(besideThePanel);
  EXPECT_TRUE(popup.IsClosing());
  EXPECT_TRUE(engine::PointerInput::Of(harness.device()).TapConsumed());
  harness.Advance(0.45);
  EXPECT_TRUE(ref);
  harness.Advance(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ran, std::vector<std::string>{"closed"});  // the button below never saw the taps
  // Runs past the timer's original end at 3 s, to show that the tap stopped it and no second close
  // follows.
  harness.Advance(3);
  EXPECT_EQ(ran, std::vector<std::string>{"closed"});
}

TEST_F(PopupTest, TheFirstButtonWinsAndItsActionRunsOnceTheCloseIsDone) {
  PopupUI& popup = Show(PopupType::Popup).SetData("SURE?", "Really?", Record("yes"), Record("no"));
  // Replaced by the yes action once "Yes" is pressed, so it never shows up in ran.
  popup.SetOnDestroyAction(Record("destroyed"));
  const engine::Ref<PopupUI> ref(&popup);
  harness.Advance(0.3);
  ASSERT_TRUE(harness.Tap("Yes"));
  const double pressed = Now();
  EXPECT_TRUE(ran.empty());
  // This press, the tap and the DestroyAfter below find closing_ set and change nothing.
  ASSERT_TRUE(harness.Tap("No"));
  harness.Tap(besideThePanel);
  popup.DestroyAfter(0);
  // The extra taps have used up some frames, so only the rest of the 0.45 s is waited.
  harness.Advance(pressed + 0.45 - Now());
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(ref);
  harness.Advance(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ran, std::vector<std::string>{"yes"});
  EXPECT_EQ(PopupUI::Instance(), nullptr);
}

TEST_F(PopupTest, TheEarliestRequestedCloseWins) {
  // Either order must close at 1 s and destroy at 1.5, between the checks at 1.45 and 1.55.
  for (const auto& [first, second] : {std::pair{3.0, 1.0}, std::pair{1.0, 3.0}}) {
    SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
    ran.clear();
    PopupUI& popup = Show(PopupType::PopupDescriptionOnly).SetOnDestroyAction(Record("closed"));
    const engine::Ref<PopupUI> ref(&popup);
    popup.DestroyAfter(first).DestroyAfter(second);
    harness.Advance(1.45);
    EXPECT_TRUE(ref);
    harness.Advance(0.1);
    EXPECT_FALSE(ref);
    // Long enough to pass 3.5 s, where the later request would have ended.
    harness.Advance(3);
    EXPECT_EQ(ran, std::vector<std::string>{"closed"});
  }
}

TEST_F(PopupTest, PopupsKeepWorkingWhileGameTimeIsStopped) {
  // Scale 0 stops game time, so a slide or timer that followed it would never end.
  harness.device().GetClock().SetTimeScale(0);
  PopupUI& popup = Show(PopupType::PopupTitleOnly).SetData("TIME OUT!", "");
  const engine::Ref<PopupUI> ref(&popup);
  const float home = popup.panel->Rect().LocalPosition().x;
  popup.DestroyAfter(2);
  harness.Advance(0.4);
  EXPECT_NEAR(popup.panel->Rect().LocalPosition().x, home, 1e-3);
  // The end is due at 2 + 0.5 = 2.5 s and 0.4 s have passed, so about 2.1 more are needed.
  EXPECT_TRUE(harness.RunUntil([&] { return !ref; }, 2.6));
}

TEST_F(PopupTest, ANonDestroyablePopupRunsEachActionAtOnceAndStays) {
  PopupUI& popup = Show(PopupType::PopupForceGameUpdate).SetData("", "", Record("store"), Record("store"));
  popup.SetNonDestroyable();
  harness.Advance(0.3);
  ASSERT_TRUE(harness.Tap("Yes"));
  // The second press counts too, since a popup that stays open never sets closing_.
  ASSERT_TRUE(harness.Tap("No"));
  harness.Advance(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"store", "store"}));
  EXPECT_FALSE(popup.IsClosing());
  EXPECT_EQ(PopupUI::Instance(), &popup);
}

TEST_F(PopupTest, DestroyImmediateRunsTheYesActionNowAndLeavesANewerInstanceAlone) {
  PopupUI& older = Show(PopupType::PopupWithOneButton).SetData("A", "a", Record("older yes"));
  PopupUI& newer = Show(PopupType::PopupWithOneButton);
  // The older popup is no longer Instance, so destroying it must not clear the newer one.
  older.DestroyImmediate();
  EXPECT_EQ(ran, std::vector<std::string>{"older yes"});
  EXPECT_EQ(PopupUI::Instance(), &newer);
  harness.Advance(1);
  EXPECT_EQ(ran, std::vector<std::string>{"older yes"});
}

TEST_F(PopupTest, DestroyImmediateKeepsACloseAlreadyChosen) {
  // A tap-away chose to close with no action; destroying at once must not swap in the yes action.
  PopupUI& popup = Show(PopupType::Popup).SetData("Q", "q", Record("yes"), Record("no")).DestroyAfter(2);
  harness.Advance(0.6);
  harness.Tap(besideThePanel);
  ASSERT_TRUE(popup.IsClosing());
  popup.DestroyImmediate();
  EXPECT_TRUE(ran.empty());
}

TEST_F(PopupTest, DismissAnswersNoQuestionButRunsANoticesAction) {
  // A question swept away for something more urgent was never answered: neither action runs.
  for (const PopupType question : {PopupType::Popup, PopupType::PopupSameUserConflict, PopupType::PopupNews}) {
    Show(question).SetData("Q", "q", Record("yes"), Record("no")).Dismiss();
  }
  harness.Advance(1);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(PopupUI::Instance(), nullptr);
  Show(PopupType::PopupWithOneButton).SetData("N", "n", Record("ok")).Dismiss();
  // No frame has passed since Dismiss: without a "No" button it acts as DestroyImmediate and runs
  // the action inside the call.
  EXPECT_EQ(ran, std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace quorrel
