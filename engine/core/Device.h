#pragma once
// One device: everything a phone's process holds (clocks, objects, scenes, routines, the settings
// store, the log, random sources, and the game's per-device static state). A thread works on the
// device made current with DeviceScope, so one test process can run several devices side by side.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/WakeUp.h"
#include "engine/core/World.h"

namespace engine {

// The per-user data directory: $XDG_DATA_HOME/quorrel, else ~/.local/share/quorrel (else one in
// the temporary directory).
std::filesystem::path DefaultDataDir();

struct DeviceOptions {
  std::string name = "device";
  std::filesystem::path dataDir;   // empty: the per-user data directory
  std::filesystem::path assetDir;  // empty: the built-in asset directory
  std::uint64_t randomSeed = 0;    // 0: seeded from the wall clock
  bool echoLog = true;
};

class Device {
 public:
  explicit Device(DeviceOptions options = {});
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device();

  // The device current on this thread. Calling Current() with none is a programming error.
  static Device& Current();
  static Device* CurrentOrNull();

  const std::string& Name() const { return name_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::string& UniqueId() const { return uniqueId_; }
  // Milliseconds since the machine started, as the platform's signed 32-bit tick count.
  std::int32_t TickCount() const;

  Clock& GetClock() { return clock_; }
  Log& GetLog() { return log_; }
  RandomSource& Random() { return random_; }
  SettingsStore& Settings() { return settings_; }
  const Resources& GetResources() const { return resources_; }
  Scheduler& GetScheduler() { return scheduler_; }
  World& GetWorld() { return world_; }
  SceneManager& Scenes() { return scenes_; }

  // Runs one frame that lasted realDelta seconds: clocks, early systems (input), Start/Update,
  // routines, late systems (tweens, drawing), destructions, then a pending scene load.
  void Step(double realDelta);

  // When something on the device next has work (see WakeUp).
  WakeUp NextWakeUp() const;
  // Runs the next frame that has work, passing over the idle frames before it, of frameStep each:
  // at most maxFrames frames in all, the last one run. The clocks read exactly as they would frame
  // by frame. For headless loops with no one watching and no input between the steps. Returns the
  // number of frames the clocks moved.
  std::uint64_t StepToNextWakeUp(double frameStep, std::uint64_t maxFrames);

  enum class Phase { Early, Late };
  // A system runs every frame of its phase. Its wake-up, when given, adds when it next has work;
  // without one it has work every frame.
  void AddFrameSystem(Phase phase, std::function<void()> system, std::function<void(WakeUp&)> wakeUp = {});

  // Per-device state of type T, created on first use and destroyed with the device. This is where
  // the game's "static" values and Instance pointers live.
  template <class T>
  T& Static() {
    const std::size_t slot = StaticSlot<T>();
    if (slot >= statics_.size()) statics_.resize(slot + 1);
    if (!statics_[slot]) statics_[slot] = std::make_unique<Holder<T>>();
    return static_cast<Holder<T>*>(statics_[slot].get())->value;
  }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder final : HolderBase {
    T value{};
  };
  static std::size_t NextStaticSlot();
  template <class T>
  static std::size_t StaticSlot() {
    static const std::size_t slot = NextStaticSlot();
    return slot;
  }

  std::string name_;
  std::filesystem::path dataDir_;
  std::string uniqueId_;
  Clock clock_;
  Log log_;
  RandomSource random_;
  SettingsStore settings_;
  Resources resources_;
  Scheduler scheduler_;
  World world_;
  SceneManager scenes_;
  void RunFrame();

  std::vector<std::function<void()>> earlySystems_;
  std::vector<std::function<void()>> lateSystems_;
  std::vector<std::function<void(WakeUp&)>> systemWakeUps_;  // of both phases; empty = every frame
  std::vector<std::unique_ptr<HolderBase>> statics_;
};

// Makes a device current on this thread for the scope's lifetime (restoring the previous one).
class DeviceScope {
 public:
  explicit DeviceScope(Device& device);
  DeviceScope(const DeviceScope&) = delete;
  DeviceScope& operator=(const DeviceScope&) = delete;
  ~DeviceScope();

 private:
  Device* previous_;
};

// Shorthands for the current device.
inline Device& CurrentDevice() { return Device::Current(); }
inline Log& DeviceLog() { return Device::Current().GetLog(); }
inline World& DeviceWorld() { return Device::Current().GetWorld(); }

}  // namespace engine
