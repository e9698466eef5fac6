/*
 * Drives a world through a test harness and compares what its components note down with the calls
 * expected of them. Recorder components append their tag and the call's name to one shared
 * journal, which the fixture points at its own list for the length of a test. The tests build
 * objects, change their activity, parent or scene, step the harness, and then read the journal or
 * look objects up by name. The small helper components act from inside their own lifecycle calls,
 * to reach changes made halfway through an activation or a teardown.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Null except between SetUp and TearDown; Note drops its entry then, so a Recorder can outlive the
// list it wrote to.
std::vector<std::string>* journal = nullptr;

struct Recorder : Cloneable<Recorder> {
  std::string tag;
  GameObject* foundChild = nullptr;
  void Note(const char* call) const {
    if (journal) journal->push_back(tag + call);
  }
  void Awake() override {
    Note(".Awake");
    // Looked up during Awake and kept, so a test can tell whether the children were already in
    // place at that moment.
    foundChild = gameObject().Find("child");
  }
  void OnEnable() override { Note(".OnEnable"); }
  void Start() override { Note(".Start"); }
  void Update() override { Note(".Update"); }
  void OnDisable() override { Note(".OnDisable"); }
  void OnDestroy() override { Note(".OnDestroy"); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &calls; }
  // Members go in reverse order, so calls is gone before the harness and its world. Without this
  // reset, a Recorder torn down with the world would write to a dead vector.
  void TearDown() override { journal = nullptr; }
  Harness harness{{.name = "world"}};
  // Needs the harness's device, so it must stay declared after harness.
  DeviceScope scope{harness.device()};
  World& world = harness.device().GetWorld();
  std::vector<std::string> calls;
};

TEST_F(WorldTest, LifecycleRunsInOrderAndDestructionWaitsForTheFrameEnd) {
  auto& object = world.Create("a");
  object.SetActive(false);  // configure before Awake
  object.AddComponent<Recorder>().tag = "a";
  object.SetActive(true);
  harness.Step();
  world.Destroy(&object);
  EXPECT_EQ(world.Find("a"), nullptr) << "a destroyed object is no longer found";
  // Taken after Destroy on purpose: the reference still holds while the object is only marked, and
  // turns empty once the next step has freed it.
  Ref<GameObject> ref(&object);
  EXPECT_TRUE(ref) << "but it lives until the frame ends";
  harness.Step();
  EXPECT_FALSE(ref);
  // Two steps give a single a.Update: the object was marked before the second one, which only
  // disables and destroys it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                             "a.OnDestroy"}));
}

TEST_F(WorldTest, InstantiateCopiesTheSubtreeBeforeAnyAwake) {
  world.Create("container");
  auto& original = world.Create("template");
  original.SetActive(false);
  auto& recorder = original.AddComponent<Recorder>();
  recorder.tag = "copy";
  world.Create("child", &original).Rect().anchoredPosition = {5, 6};
  EXPECT_TRUE(calls.empty()) << "an inactive template is not awoken";

  auto& copy = world.Instantiate(original, world.Find("container"));
  // The copy took over the template's inactive state, so this call is what awakens it, after its
  // child has been copied.
  copy.SetActive(true);
  auto* copied = copy.GetComponent<Recorder>();
  ASSERT_NE(copied, nullptr);
  // The copy must own a separate component; sharing the template's would let the two objects
  // change each other.
  EXPECT_NE(copied, &recorder);
  ASSERT_NE(copied->foundChild, nullptr) << "Awake sees the copied children";
  EXPECT_EQ(copied->foundChild->Rect().anchoredPosition, (Vec2{5, 6}));
  // The copy keeps the name "template", so the path through the container leads to it and not to
  // the original at the root.
  EXPECT_EQ(world.Find("container/template/child"), copied->foundChild);
}

TEST_F(WorldTest, DeactivatingAParentDisablesTheSubtree) {
  auto& parent = world.Create("parent");
  auto& child = world.Create("child", &parent);
  parent.SetActive(false);
  // The parent is inactive here, so the tag is set before Awake runs and the first note already
  // reads c.Awake.
  child.AddComponent<Recorder>().tag = "c";
  parent.SetActive(true);
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  // A step while the parent is off must add nothing: no Start and no Update appear in the list
  // below.
  harness.Step();
  parent.SetActive(true);
  // Awake comes once, at the first activation; the second brings only OnEnable. Start is absent
  // because no step ran while the child was active.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
  calls.clear();
}

// Sets its object's activity from inside its own OnEnable or OnDisable, as a panel that hides
// itself when it has nothing to show does.
struct ActivityFlipper : Cloneable<ActivityFlipper> {
  // A test sets at most one of the two flags; with both on, each call would set off the other.
  bool flipOnEnable = false;
  bool flipOnDisable = false;
  void OnEnable() override {
    if (flipOnEnable) gameObject().SetActive(false);
  }
  void OnDisable() override {
    if (flipOnDisable) gameObject().SetActive(true);
  }
};

TEST_F(WorldTest, AnObjectChangingItsOwnActivityMidwayLeavesTheSubtreeConsistent) {
  for (const bool hideOnEnable : {true, false}) {
    SCOPED_TRACE(hideOnEnable ? "hidden from OnEnable" : "shown again from OnDisable");
    calls.clear();
    auto& panel = world.Create("panel");
    auto& child = world.Create("child", &panel);
    // Starts in the state opposite to the one requested below, so that SetActive really changes
    // something and sets off the flipper.
    panel.SetActive(!hideOnEnable);
    auto& flipper = panel.AddComponent<ActivityFlipper>();
    panel.AddComponent<Recorder>().tag = "p";
    child.AddComponent<Recorder>().tag = "c";
    flipper.flipOnEnable = hideOnEnable;
    flipper.flipOnDisable = !hideOnEnable;
    // Drops the notes made while setting up, so only the flip and the step after it count.
    calls.clear();
    panel.SetActive(hideOnEnable);
    // The flipper has the last word. With hideOnEnable true the panel is switched on and ends off;
    // with false it is switched off and ends on.
    EXPECT_EQ(panel.ActiveInHierarchy(), !hideOnEnable);
    EXPECT_EQ(child.ActiveInHierarchy(), panel.ActiveInHierarchy()) << "the child follows its parent";
    harness.Step();
    const bool childUpdated = std::find(calls.begin(), calls.end(), "c.Update") != calls.end();
    const bool panelUpdated = std::find(calls.begin(), calls.end(), "p.Update") != calls.end();
    EXPECT_EQ(childUpdated, panel.ActiveInHierarchy());
    EXPECT_EQ(panelUpdated, panel.ActiveInHierarchy()) << "an active object's components stay enabled";
    // Gone at once, so the next round builds its own panel with no leftover of the same name.
    world.DestroyImmediate(&panel);
  }
}

// Puts up a new object while it is being torn down, as a screen that shows another one when it
// closes does: under the parent it sits in from OnDisable, under its own object from OnDestroy.
struct SpawnsOnTeardown : Cloneable<SpawnsOnTeardown> {
  void OnDisable() override {
    // A root object has no parent, and then nothing is put up.
    if (GameObject* parent = gameObject().Parent()) GetWorld().Create("toast", parent).AddComponent<Recorder>().tag = "toast";
  }
  void OnDestroy() override { GetWorld().Create("late", &gameObject()).AddComponent<Recorder>().tag = "late"; }
  World& GetWorld() const { return gameObject().GetWorld(); }
};

TEST_F(WorldTest, ObjectsCreatedInsideADyingSubtreeGoWithIt) {
  auto& canvas = world.Create("canvas");
  world.Create("screen", &canvas).AddComponent<SpawnsOnTeardown>();
  harness.Step();
  world.Destroy(&canvas);
  // The teardown completes in this step: the screen's OnDisable adds the toast to the canvas while
  // the canvas itself is going, and the toast must still get its OnDestroy.
  harness.Step();
  EXPECT_EQ(world.Find("canvas"), nullptr);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "toast.OnDestroy"), calls.end())
      << "an object added under the dying parent is torn down with it";
  calls.clear();
  // Further frames would show a component that was freed or detached but still listed for updates.
  harness.Step();
  harness.Step();
  EXPECT_TRUE(calls.empty()) << "nothing of the freed subtree runs on";
}

TEST_F(WorldTest, SceneLoadKeepsOnlyObjectsKeptAcrossScenes) {
  auto& scenes = harness.device().Scenes();
  scenes.Register("menu", [](World& w) { w.Create("MenuRoot"); });
  scenes.Register("game4", [](World& w) { w.Create("TableRoot"); });
  // The typed zero selects a scene by index, here "menu", which was registered first.
  ASSERT_TRUE(scenes.LoadScene(std::size_t{0}));
  harness.Step();
  // Created after the menu has loaded, and marked as kept, so it outlives the change of scene that
  // removes MenuRoot.
  world.KeepAcrossScenes(world.Create("Connection"));
  auto load = scenes.LoadSceneAsync("game4");
  // An asynchronous load only asks for the scene; the change is made during the next step.
  EXPECT_FALSE(load->isDone);
  harness.Step();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(scenes.ActiveSceneName(), "game4");
  EXPECT_EQ(world.Find("MenuRoot"), nullptr);
  EXPECT_NE(world.Find("TableRoot"), nullptr);
  EXPECT_NE(world.Find("Connection"), nullptr);
  EXPECT_FALSE(scenes.LoadScene("nowhere"));
  EXPECT_TRUE(harness.device().GetLog().Contains("No scene named \"nowhere\""));
}

TEST_F(WorldTest, SiblingOrderAndReparenting) {
  auto& parent = world.Create("p");
  world.Create("a", &parent);
  auto& b = world.Create("b", &parent);
  // Moves b ahead of a, which was created first.
  b.SetSiblingIndex(0);
  EXPECT_EQ(parent.Child(0), &b);
  auto& other = world.Create("q");
  other.Rect().anchoredPosition = {100, 0};
  b.Rect().anchoredPosition = {30, 40};
  const Vec3 before = b.Rect().WorldPosition();
  // The new parent sits 100 to the side, so keeping the local placement instead would shift b on
  // screen. The comparison allows for float rounding.
  b.SetParent(&other, /*keepWorldPosition=*/true);
  EXPECT_EQ(b.Parent(), &other);
  EXPECT_NEAR(b.Rect().WorldPosition().x, before.x, 1e-3);
  EXPECT_NEAR(b.Rect().WorldPosition().y, before.y, 1e-3);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Starts like any component but has no per-frame work of its own.
struct Passive : Cloneable<Passive> {
  std::string tag;
  void Start() override {
    if (journal) journal->push_back(tag + ".Start");
  }
};

// Components register in the order a, p, b, q, c, and their updates must keep it whatever the
// order of activation. With "first" off and "late" on, one step gives b.Update, then q and c start
// and c updates. Once "first" is back, a updates ahead of b again and is not started a second
// time.
TEST_F(WorldTest, ComponentsWithoutFrameWorkStartAndTheOthersKeepTheirUpdateOrder) {
  auto& first = world.Create("first");
  first.AddComponent<Recorder>().tag = "a";
  first.AddComponent<Passive>().tag = "p";
  auto& second = world.Create("second");
  second.AddComponent<Recorder>().tag = "b";
  auto& late = world.Create("late");
  late.SetActive(false);
  late.AddComponent<Passive>().tag = "q";
  late.AddComponent<Recorder>().tag = "c";
  harness.Step(2);
  first.SetActive(false);
  late.SetActive(true);
  // Clears after both activity changes, so a.OnDisable and c's Awake and OnEnable are not in the
  // expected list.
  calls.clear();
  harness.Step();
  first.SetActive(true);
  harness.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "q.Start", "c.Start", "c.Update", "a.OnEnable", "a.Update",
                                             "b.Update", "c.Update", "a.Update", "b.Update", "c.Update"}));
}

}  // namespace
}  // namespace engine
