/*
 * Checks that devices in one process keep their state apart, that a device's id is stable, and
 * that teardown runs in a usable order. The tests build devices through Harness and open a
 * DeviceScope before they use Service::Instance(), which takes no device argument. Frames are
 * advanced by hand with Step, so a test decides when pending work happens.
 */
#include "engine/core/Device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

struct Counter {
  int value = 0;
};

// Registers itself on Awake and clears itself on OnDestroy, so Instance() follows the component's
// life.
struct Service : Cloneable<Service>, DeviceSingleton<Service> {
  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }
};

TEST(DeviceTest, FourDevicesOnTheirOwnThreadsKeepSeparateState) {
  std::vector<std::unique_ptr<Harness>> devices;
  for (int i = 0; i < 4; ++i) devices.push_back(std::make_unique<Harness>(Harness::Options{.name = "phone" + std::to_string(i)}));
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      Device& device = devices[static_cast<std::size_t>(i)]->device();
      DeviceScope scope(device);
      auto& service = device.GetWorld().Create("Service").AddComponent<Service>();
      // Runs i + 1 times, so devices 0 to 3 end at 1 to 4; a counter shared between them could not
      // match all four checks below.
      for (int n = 0; n <= i; ++n) ++device.Static<Counter>().value;
      EXPECT_EQ(Service::Instance(), &service);
      devices[static_cast<std::size_t>(i)]->Step(10);
    });
  }
  for (auto& thread : threads) thread.join();
  // The threads are joined by now, so the main thread can enter each device in turn and read what
  // its thread left behind.
  for (int i = 0; i < 4; ++i) {
    Device& device = devices[static_cast<std::size_t>(i)]->device();
    DeviceScope scope(device);
    EXPECT_EQ(device.Static<Counter>().value, i + 1);
    EXPECT_NE(Service::Instance(), nullptr);
    EXPECT_EQ(&Service::Instance()->gameObject().GetWorld(), &device.GetWorld());
  }
  EXPECT_NE(devices[0]->device().UniqueId(), devices[1]->device().UniqueId());
}

TEST(DeviceTest, TheUniqueIdIsStableAndDoesNotExposeTheMachineId) {
  Harness first{{.name = "a"}};
  const std::string id = first.device().UniqueId();
  EXPECT_EQ(id.size(), 32u);
  // Another name over the same data directory must give the same id, so the name may not enter
  // into it.
  Harness again{{.name = "b", .dataDir = first.DataDir()}};
  EXPECT_EQ(again.device().UniqueId(), id);
  std::ifstream machine("/etc/machine-id");
  std::string raw;
  std::getline(machine, raw);
  if (!raw.empty()) {
    // Eight characters are enough to show that the raw id was not copied into the result.
    EXPECT_EQ(id.find(raw.substr(0, 8)), std::string::npos);
  }
}

// A routine that owns a guard over its component's state, still waiting when the device goes away.
struct GuardedWork : Cloneable<GuardedWork> {
  bool busy = false;
  // Shared with the test and the guard, so that the flag can still be read once the component is
  // gone.
  std::shared_ptr<bool> guardRan = std::make_shared<bool>(false);
  Routine Work() {
    struct Guard {
      GuardedWork& owner;
      std::shared_ptr<bool> ran;
      ~Guard() {
        owner.busy = false;  // a freed component here is what the sanitizers catch
        *ran = true;
      }
    } guard{*this, guardRan};
    busy = true;
    // Far longer than the test runs, so the routine is still suspended here at teardown and only
    // its destruction can run the guard.
    co_await WaitForRealSeconds(1000);
  }
};

TEST(DeviceTest, RoutinesOfObjectsKeptAcrossScenesEndBeforeTheirComponentsAtTeardown) {
  std::shared_ptr<bool> guardRan;
  {
    Harness harness;
    DeviceScope scope(harness.device());
    World& world = harness.device().GetWorld();
    GameObject& kept = world.Create("Services");
    world.KeepAcrossScenes(kept);
    auto& work = kept.AddComponent<GuardedWork>();
    guardRan = work.guardRan;
    work.StartRoutine(work.Work());
    harness.Step();
    // Shows that the routine has passed the guard's construction; without that, teardown would
    // have no guard to run.
    ASSERT_TRUE(work.busy);
  }
  EXPECT_TRUE(*guardRan);
}

TEST(DeviceTest, ClearedInstanceOnDestroy) {
  Harness harness;
  DeviceScope scope(harness.device());
  auto& object = harness.device().GetWorld().Create("Service");
  object.AddComponent<Service>();
  harness.device().GetWorld().Destroy(&object);
  // Destruction takes effect at the end of the frame, so the instance is checked only after a
  // step.
  harness.Step();
  EXPECT_EQ(Service::Instance(), nullptr);
}

}  // namespace
}  // namespace engine
