/*
 * Drives routines frame by frame through a harness and checks when each one goes on, using a trace
 * or counters that the routines change. Each Step advances the clock by 0.1 seconds, which the
 * timing expectations depend on. StartRoutine already runs a routine to its first wait, so the
 * effects of that part are visible before the first Step.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

struct Owner : Cloneable<Owner> {};

class RoutineTest : public ::testing::Test {
 protected:
  Harness harness{{.name = "routines", .frameStep = 0.1}};
  DeviceScope scope{harness.device()};
  Owner& owner = harness.device().GetWorld().Create("owner").AddComponent<Owner>();
  std::vector<std::string> trace;
};

TEST_F(RoutineTest, StartsSynchronouslyAndEveryWaitLastsAtLeastOneFrame) {
  // The captures live in the lambda object, not in the coroutine's frame, so the lambda is a named
  // local that outlasts the routine's steps.
  auto routine = [this]() -> Routine {
    trace.push_back("start");
    co_await WaitForSeconds(0);
    trace.push_back("after zero");
    co_await NextFrame();
    trace.push_back("after frame");
  };
  owner.StartRoutine(routine());
  EXPECT_EQ(trace, std::vector<std::string>{"start"});
  // The zero-second deadline has already passed, yet the routine may not go on in the frame in
  // which it suspended.
  harness.Step();
  EXPECT_EQ(trace.back(), "after zero");
  harness.Step();
  EXPECT_EQ(trace.back(), "after frame");
}

TEST_F(RoutineTest, GameSecondsStopWithTheTimeScaleAndRealSecondsDoNot) {
  bool gameDone = false, realDone = false;
  auto game = [&]() -> Routine { co_await WaitForSeconds(0.3); gameDone = true; };
  auto real = [&]() -> Routine { co_await WaitForRealSeconds(0.3); realDone = true; };
  harness.device().GetClock().SetTimeScale(0);
  owner.StartRoutine(game());
  owner.StartRoutine(real());
  // Three frames of 0.1 reach the real deadline of 0.3, while game time stands still at scale 0.
  harness.Step(3);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(gameDone);
  harness.device().GetClock().SetTimeScale(1);
  // Game time has now advanced by only 0.2 of the 0.3 seconds; the step after these two completes
  // it.
  harness.Step(2);
  EXPECT_FALSE(gameDone);
  harness.Step(1);
  EXPECT_TRUE(gameDone);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  auto inner = [this]() -> Routine {
    trace.push_back("inner start");
    co_await NextFrame();
    trace.push_back("inner end");
  };
  auto outer = [&, this]() -> Routine {
    co_await inner();
    trace.push_back("outer end");
  };
  owner.StartRoutine(outer());
  EXPECT_EQ(trace, std::vector<std::string>{"inner start"});
  // One step is enough for both: when the inner routine ends, it passes control straight to the
  // outer one within the same resume.
  harness.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
  bool ready = false, done = false;
  // The condition captures only a reference, which has no destructor, so it may be written inside
  // the co_await expression.
  auto routine = [&]() -> Routine { co_await WaitUntil([&] { return ready; }); done = true; };
  owner.StartRoutine(routine());
  harness.Step(5);
  EXPECT_FALSE(done);
  ready = true;
  harness.Step();
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StoppingCancelsAtTheCurrentWait) {
  int steps = 0;
  auto routine = [&]() -> Routine {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  };
  const RoutineId id = owner.StartRoutine(routine());
  harness.Step(2);
  owner.StopRoutine(id);
  harness.Step(3);
  // One pass ran at the start and one in each of the two frames before the stop; the three later
  // frames add none.
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(harness.device().GetScheduler().IsRunning(id));
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnerRunsOnUntilItsNextWait) {
  auto routine = [this]() -> Routine {
    // This runs during the synchronous start. The scheduler lists a task before first resuming it,
    // so the stop already finds this one, but its frame cannot be destroyed while it is executing.
    owner.StopAllRoutines();
    trace.push_back("still running");
    co_await NextFrame();
    trace.push_back("never");
  };
  owner.StartRoutine(routine());
  harness.Step(2);
  EXPECT_EQ(trace, std::vector<std::string>{"still running"});
}

TEST_F(RoutineTest, DestroyingOrDeactivatingTheOwnerStopsItsRoutines) {
  int ticks = 0;
  auto routine = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  };
  auto& other = harness.device().GetWorld().Create("other").AddComponent<Owner>();
  owner.StartRoutine(routine());
  other.StartRoutine(routine());
  owner.gameObject().SetActive(false);
  harness.device().GetWorld().Destroy(&other.gameObject());
  harness.Step(3);
  // Both routines were stopped at their first wait, before the increment.
  EXPECT_EQ(ticks, 0);
  // A refused start returns an id of 0, which converts to false.
  EXPECT_FALSE(owner.StartRoutine(routine())) << "an inactive object starts no routine";
}

}  // namespace
}  // namespace engine
