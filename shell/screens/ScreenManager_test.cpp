/*
 * Drives the screen stack in a harness whose frames last 0.02 s, so that a 0.1 s fade takes five
 * of them. Open creates a screen under the canvas and hands it to the manager; the tests then
 * advance time and check which screens are active, their alpha, the stack's count and the calls of
 * the last-closed handler. FadeScreen and GetClonedSibling are also tested on their own.
 */
#include "shell/screens/ScreenManager.h"

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {
namespace {

class FadingScreen : public engine::Cloneable<FadingScreen, FadingUI<FadingScreen>> {};
class PlainScreen : public engine::Cloneable<PlainScreen, BaseUI<PlainScreen>> {};
// Has no behaviour of its own: it serves as the handler's owner and as a component to start a
// routine on.
class Menu : public engine::Cloneable<Menu> {};

class ScreenManagerTest : public ::testing::Test {
 protected:
  int lastClosedCalls = 0;  // before the harness: handlers may run until it is gone
  engine::Harness harness{{.name = "screens", .frameStep = 0.02}};
  // Members are initialised in the order declared, and each from here on uses an earlier one: the
  // world needs the harness, the manager needs the world.
  engine::DeviceScope scope{harness.device()};
  engine::World& world = harness.device().GetWorld();
  engine::GameObject& canvas = harness.CreateCanvas();
  ScreenManager& manager = world.Create("ScreenManager").AddComponent<ScreenManager>();

  template <class T>
  T& Open(const std::string& name) {
    T& screen = world.Create(name, &canvas).AddComponent<T>();
    manager.AddScreen(screen);
    return screen;
  }
  static float Alpha(const FadingScreen& screen) { return screen.canvasGroup->alpha; }
  static bool Shown(const ScreenBase& screen) { return screen.gameObject().ActiveSelf(); }
};

TEST_F(ScreenManagerTest, TheNewestScreenHidesTheOneBelowUntilItCloses) {
  FadingScreen& a = Open<FadingScreen>("A");
  EXPECT_EQ(Alpha(a), 0);  // starts transparent and fades in over 0.1 s of real time
  harness.Advance(0.1);
  EXPECT_FLOAT_EQ(Alpha(a), 1);

  FadingScreen& b = Open<FadingScreen>("B");
  // Half a fade: A is partly transparent but still active, because SetVisible deactivates it only
  // after HideScreen has ended.
  harness.Advance(0.05);
  EXPECT_TRUE(Shown(a));
  EXPECT_LT(Alpha(a), 1);  // A fades out first, B waits for it
  EXPECT_EQ(Alpha(b), 0);
  // With the 0.05 s above this makes 0.3 s, enough for two fades of 0.1 s one after the other.
  harness.Advance(0.25);
  EXPECT_FALSE(Shown(a));
  EXPECT_FLOAT_EQ(Alpha(b), 1);
  EXPECT_EQ(manager.GetScreensCount(), 2u);

  const engine::Ref<FadingScreen> bRef(&b);
  manager.RemoveScreen(b);
  // Two fades again: B goes out and is destroyed, then A comes back in.
  harness.Advance(0.3);
  EXPECT_FALSE(bRef);
  EXPECT_TRUE(Shown(a));
  EXPECT_FLOAT_EQ(Alpha(a), 1);
  EXPECT_EQ(manager.GetScreensCount(), 1u);
  EXPECT_EQ(FadingScreen::Instance(), nullptr);  // made in code, never registered as Instance
}

TEST_F(ScreenManagerTest, ClosingAScreenBelowTheTopLeavesTheTopShown) {
  PlainScreen& a = Open<PlainScreen>("A");
  FadingScreen& b = Open<FadingScreen>("B");
  harness.Advance(0.3);
  bool aClosed = false;
  // The coroutine reaches its captures through this lambda object, so the lambda is a named local
  // that lives until the routine has finished.
  auto watcher = [&]() -> engine::Routine {
    co_await a.WaitTillClose();
    aClosed = true;
  };
  world.Create("watcher").AddComponent<Menu>().StartRoutine(watcher());
  manager.RemoveScreen(a);
  harness.Advance(0.3);
  EXPECT_TRUE(aClosed);
  // A was not the top when it closed, so B is neither hidden nor shown a second time.
  EXPECT_TRUE(Shown(b));
  EXPECT_FLOAT_EQ(Alpha(b), 1);
  EXPECT_EQ(manager.GetScreensCount(), 1u);
}

TEST_F(ScreenManagerTest, ClosingTheLastScreenRunsTheMenuHandlerWhileTheMenuExists) {
  Menu& menu = world.Create("MainMenu").AddComponent<Menu>();
  manager.SetOnLastScreenClosed(menu, [this] { ++lastClosedCalls; });
  PlainScreen& a = Open<PlainScreen>("A");
  PlainScreen& b = Open<PlainScreen>("B");
  harness.Step();
  manager.RemoveScreen(b);
  harness.Advance(0.1);
  // A is still stacked, so the handler is not due yet.
  EXPECT_EQ(lastClosedCalls, 0);
  manager.RemoveScreen(a);
  harness.Advance(0.1);
  EXPECT_EQ(lastClosedCalls, 1);

  // With its owner destroyed the handler is skipped, so emptying the stack once more leaves the
  // count at 1.
  world.Destroy(&menu.gameObject());
  harness.Step();
  manager.RemoveScreen(Open<PlainScreen>("C"));
  harness.Advance(0.1);
  EXPECT_EQ(lastClosedCalls, 1);
}

TEST_F(ScreenManagerTest, RemoveAllDestroysEveryStackedScreen) {
  Menu& menu = world.Create("MainMenu").AddComponent<Menu>();
  manager.SetOnLastScreenClosed(menu, [this] { ++lastClosedCalls; });
  Open<FadingScreen>("A");
  Open<PlainScreen>("B");
  Open<FadingScreen>("C");
  harness.Advance(0.5);
  // No single screen is given, so there is no fade to wait for, and the handler runs once for all
  // three screens.
  manager.RemoveAllScreen();
  harness.Advance(0.1);
  EXPECT_EQ(canvas.ChildCount(), 0u);
  EXPECT_EQ(manager.GetScreensCount(), 0u);
  EXPECT_EQ(lastClosedCalls, 1);
}

// A screen closed before it reached the stack must still go, or it would cover the UI and its
// WaitTillClose would never end.
TEST_F(ScreenManagerTest, AScreenNotOnTheStackIsStillHiddenAndDestroyed) {
  // The empty stack takes the early return in RemoveScreen; the filled one goes on to an erase
  // that finds nothing. Both paths must destroy the loose screen.
  for (bool stackEmpty : {true, false}) {
    SCOPED_TRACE(stackEmpty ? "empty stack" : "other screen stacked");
    if (!stackEmpty) Open<PlainScreen>("Stacked");
    harness.Advance(0.2);
    // 0 in the first round, 1 in the second.
    const std::size_t before = manager.GetScreensCount();
    FadingScreen& loose = world.Create("Loose", &canvas).AddComponent<FadingScreen>();
    engine::Ref<FadingScreen> looseRef(&loose);
    manager.RemoveScreen(loose);
    harness.Advance(0.2);
    EXPECT_FALSE(looseRef);
    EXPECT_EQ(manager.GetScreensCount(), before);
  }
  EXPECT_NE(canvas.Find("Stacked"), nullptr);
  EXPECT_TRUE(canvas.Find("Stacked")->ActiveSelf());
}

TEST_F(ScreenManagerTest, FadesRunInRealTimeAndEndAtTheirTarget) {
  auto& group = world.Create("group").AddComponent<engine::CanvasGroup>();
  // Scaled time stands still, so only the real delta can move the fade.
  harness.device().GetClock().SetTimeScale(0);
  manager.StartRoutine(ScreenManager::FadeScreen(&group, 1, 0));
  EXPECT_EQ(group.alpha, 1);
  // Three frames: 1 + (0 - 1) * 0.06 / 0.1 = 0.4.
  harness.Advance(0.06);
  EXPECT_NEAR(group.alpha, 0.4f, 1e-4);
  // The last two frames reach 0.1 s, where alpha is assigned the target itself, hence the exact
  // comparison.
  harness.Advance(0.04);
  EXPECT_EQ(group.alpha, 0);
}

TEST_F(ScreenManagerTest, AFadeOfADestroyedGroupJustEnds) {
  auto& object = world.Create("group");
  auto& group = object.AddComponent<engine::CanvasGroup>();
  const auto id = manager.StartRoutine(ScreenManager::FadeScreen(&group, 0, 1));
  // Lets the fade get under way, so that the group disappears in the middle of it.
  harness.Step();
  world.Destroy(&object);
  harness.Advance(0.2);
  EXPECT_FALSE(harness.device().GetScheduler().IsRunning(id));
}

TEST_F(ScreenManagerTest, AClonedSiblingIsAnActiveUnitScaleCopyBesideItsTemplate) {
  auto& list = world.Create("List", &canvas);
  auto& item = world.Create("Item", &list);
  // The template gets the opposite of what the copy must have, half scale and inactive, and must
  // itself stay inactive.
  item.Rect().localScale = {0.5f, 0.5f, 1};
  item.SetActive(false);
  engine::GameObject& copy = ScreenBase::GetClonedSibling(item);
  EXPECT_EQ(copy.Parent(), &list);
  EXPECT_EQ(copy.Name(), "Item");
  EXPECT_TRUE(copy.ActiveSelf());
  EXPECT_EQ(copy.Rect().localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_FALSE(item.ActiveSelf());
}

}  // namespace
}  // namespace quorrel
