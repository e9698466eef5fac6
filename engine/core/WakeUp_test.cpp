/*
 * Compares devices that do the same work in two ways: one steps through each frame, the other
 * passes over idle frames with StepToNextWakeUp. Small components note the frame and clock values
 * at which their routines resume, in strings owned by the test, and the two notes must match
 * exactly. A count of the frames run shows that idle ones were really passed over. The last test
 * covers work that polls, which must hold on to each frame, and drawing, which must not.
 */
#include "engine/core/WakeUp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Notes the frame and both clocks, to the last bit, each time one of its routines resumes.
struct Timeline : Cloneable<Timeline> {
  // The test sets this after the component is added. Start runs only in a later update pass, so
  // the pointer is in place before a routine writes through it.
  std::string* log = nullptr;

  void Start() override {
    StartRoutine(GameWaits());
    StartRoutine(RealWaits());
  }
  Routine GameWaits() {
    // The list includes a wait shorter than the test's frame step of 1/30 and one of no length,
    // besides waits that span many frames.
    for (const double seconds : {0.3, 0.01, 1.0, 0.0, 2.5}) {
      co_await WaitForSeconds(seconds);
      Note("game");
    }
    CurrentDevice().GetClock().SetTimeScale(0.5);
    // At half speed 1.7 game seconds last 3.4 real seconds, so a wake-up worked out without the
    // time scale would come at the wrong frame.
    co_await WaitForSeconds(1.7);
    Note("slowed");
  }
  Routine RealWaits() {
    for (const double seconds : {0.25, 2.0, 0.7}) {
      co_await WaitForRealSeconds(seconds);
      Note("real");
    }
  }
  void Note(const char* what) {
    const Clock& clock = CurrentDevice().GetClock();
    std::ostringstream line;
    // Hexfloat prints the exact value, so a difference in the last bit makes the logs differ.
    line << std::hexfloat << what << ' ' << clock.Frame() << ' ' << clock.GameTime() << ' ' << clock.RealTime() << '\n';
    *log += line.str();
  }
};

// Waits for an object's removal, which a timed routine brings about; notes the moment it resumes.
struct RemovalWatch : Cloneable<RemovalWatch> {
  std::string* log = nullptr;
  void Start() override {
    GameObject& doomed = CurrentDevice().GetWorld().Create("Doomed");
    StartRoutine(Remove(&doomed));
    StartRoutine(Watch(&doomed));
  }
  Routine Remove(GameObject* doomed) {
    co_await WaitForSeconds(1.5);
    CurrentDevice().GetWorld().Destroy(doomed);
  }
  // Takes a Ref and not a plain pointer, which would stay non-null after the removal, so that the
  // condition would never come true.
  Routine Watch(Ref<GameObject> doomed) {
    auto gone = WaitForRemoval([doomed] { return !doomed; });
    co_await gone;
    const Clock& clock = CurrentDevice().GetClock();
    std::ostringstream line;
    line << std::hexfloat << clock.Frame() << ' ' << clock.GameTime();
    *log = line.str();
  }
};

// The empty override is enough: a component with an Update asks for each frame, whatever the
// Update does.
struct Polling : Cloneable<Polling> {
  void Update() override {}
};

struct Waiting : Cloneable<Waiting> {
  void Start() override {
    // The condition stays false, so the routine has to be polled in each frame. The outer lambda
    // captures nothing, because the closure is gone after this statement while the coroutine lives
    // on.
    StartRoutine([]() -> Routine { co_await WaitUntil([] { return false; }); }());
  }
};

// Turns something on screen every frame, as a card's flight does.
struct Drawing : Cloneable<Drawing> {
  int resumes = 0;
  void Start() override { StartRoutine(Spin()); }
  Routine Spin() {
    while (true) {
      co_await NextDrawnFrame();
      ++resumes;
    }
  }
};

template <class T>
T& Place(Harness& harness) {
  // A test keeps several harnesses alive at once; the scope selects this one's device while the
  // object and its component are made.
  DeviceScope scope(harness.device());
  return harness.device().GetWorld().Create("Probe").AddComponent<T>();
}

TEST(WakeUpTest, PassingIdleFramesResumesRoutinesInTheFramesThatSteppingWould) {
  constexpr double kStep = 1.0 / 30.0;
  // Long enough for the slowed wait: the game waits add up to 3.81 seconds and the slowed one
  // takes 3.4, so about 7.2 plus rounding up to whole frames.
  constexpr double kEnd = 8;
  Harness stepped{{.frameStep = kStep}};
  Harness passed{{.frameStep = kStep}};
  std::string steppedLog, passedLog;
  Place<Timeline>(stepped).log = &steppedLog;
  Place<Timeline>(passed).log = &passedLog;

  while (stepped.device().GetClock().RealTime() < kEnd) stepped.Step();
  const std::uint64_t frames = stepped.device().GetClock().Frame();
  int framesRun = 0;
  for (const Clock& clock = passed.device().GetClock(); clock.Frame() < frames; ++framesRun) {
    // The limit is the number of frames still left, so the second device ends on the same frame as
    // the first.
    passed.device().StepToNextWakeUp(kStep, frames - clock.Frame());
  }
  EXPECT_EQ(passedLog, steppedLog);
  // Shows that the run reached the last wait, since two logs that stopped early could also be
  // equal.
  EXPECT_NE(steppedLog.find("slowed"), std::string::npos);
  EXPECT_EQ(passed.device().GetClock().GameTime(), stepped.device().GetClock().GameTime());
  EXPECT_EQ(passed.device().GetClock().RealTime(), stepped.device().GetClock().RealTime());
  // Stepping takes about 240 frames for the same 8 seconds.
  EXPECT_LT(framesRun, 20);  // the start, each resume and the rest up to the end
}

TEST(WakeUpTest, AWaitForARemovalKeepsNoFramesAndResumesInTheFrameAfterIt) {
  constexpr double kStep = 1.0 / 30.0;
  Harness stepped{{.frameStep = kStep}};
  Harness passed{{.frameStep = kStep}};
  std::string steppedLog, passedLog;
  Place<RemovalWatch>(stepped).log = &steppedLog;
  Place<RemovalWatch>(passed).log = &passedLog;
  while (steppedLog.empty() && stepped.device().GetClock().Frame() < 200) stepped.Step();
  // The cap ends the loop if the routine never resumes; the removal is due after 1.5 seconds,
  // about 45 frames.
  int framesRun = 0;
  for (; passedLog.empty() && framesRun < 200; ++framesRun) passed.device().StepToNextWakeUp(kStep, 200);
  ASSERT_FALSE(steppedLog.empty());
  EXPECT_EQ(passedLog, steppedLog);
  EXPECT_LT(framesRun, 6);  // the start, the removal, the resume
}

TEST(WakeUpTest, WorkThatCannotTellItsMomentKeepsEveryFrame) {
  Harness polling, waiting, idle;
  Place<Polling>(polling);
  Place<Waiting>(waiting);
  for (Harness* harness : {&polling, &waiting}) {
    harness->Step();
    EXPECT_TRUE(harness->device().NextWakeUp().nextFrame);
    // Up to 100 frames are allowed, yet only one may be taken.
    EXPECT_EQ(harness->device().StepToNextWakeUp(harness->FrameStep(), 100), 1u);
  }
  // Nothing waits but drawing: the pass stops at its limit, the drawing resumed once in the frame
  // run, and the clocks are where stepping would have them.
  auto& drawing = Place<Drawing>(idle);
  idle.Step();
  idle.Step();
  EXPECT_EQ(drawing.resumes, 1);
  const double before = idle.device().GetClock().RealTime();
  EXPECT_EQ(idle.device().StepToNextWakeUp(idle.FrameStep(), 100), 100u);
  double expected = before;
  // Added up step by step, as the clock must do, because 100 times the step can round differently.
  for (int i = 0; i < 100; ++i) expected += idle.FrameStep();
  EXPECT_EQ(idle.device().GetClock().RealTime(), expected);
  // The single frame that ran reports the time of the whole pass as its delta.
  EXPECT_EQ(idle.device().GetClock().RealDelta(), expected - before);
  EXPECT_EQ(drawing.resumes, 2);
}

}  // namespace
}  // namespace engine
