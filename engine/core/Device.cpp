/*
 * Builds a device from its options, drives its frames and tracks which device is current on each
 * thread. Step and StepToNextWakeUp both move the clock first and then share RunFrame, so a
 * skipped-to frame runs like an ordinary one. Construction, destruction and both steps make the
 * device current for their duration, so code they call can reach it through Current().
 */
#include "engine/core/Device.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/DeviceId.h"

namespace engine {

namespace {

thread_local Device* current = nullptr;

std::int64_t MonotonicMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::uint64_t WallClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "quorrel";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local/share/quorrel";
  }
  return std::filesystem::temp_directory_path() / "quorrel";
}

// Slot numbers are shared by the whole process: a type has the same index in every device's
// statics_, while the values stay per device. The counter is atomic because devices may run on
// several threads.
std::size_t Device::NextStaticSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

// Members are initialised in the order the class declares them, not the order written here. Those
// passed to others, such as log_, clock_, scheduler_ and world_, must stay declared before their
// users.
Device::Device(DeviceOptions options)
    : name_(std::move(options.name)),
      dataDir_(options.dataDir.empty() ? DefaultDataDir() : options.dataDir),
      log_(name_),
      random_(options.randomSeed ? options.randomSeed : WallClockSeed()),
      settings_(dataDir_ / "settings.json", log_),
      resources_(options.assetDir.empty() ? Resources::DefaultAssetDir() : options.assetDir),
      scheduler_(clock_),
      world_(scheduler_),
      scenes_(world_, log_) {
  log_.SetEcho(options.echoLog);
  std::error_code error;
  std::filesystem::create_directories(dataDir_, error);
  if (error) log_.Error("Cannot create the data directory " + dataDir_.string() + ": " + error.message());
  uniqueId_ = DeriveDeviceId(dataDir_);
  DeviceScope scope(*this);
  settings_.Load();
}

Device::~Device() {
  DeviceScope scope(*this);
  // The scene goes before the statics, so code run while it is cleared can still use Static().
  world_.ClearScene();
  statics_.clear();
}

Device& Device::Current() {
  if (!current) {
    std::fputs("engine: no current device on this thread\n", stderr);
    std::abort();
  }
  return *current;
}

Device* Device::CurrentOrNull() { return current; }

// Keeps the low 32 bits, so the count turns negative after 2147483647 ms, about 24.8 days, and
// goes on from there. Compare two ticks by their wrapped difference.
std::int32_t Device::TickCount() const {
  // The monotonic clock counts from boot on Linux, like a phone's tick count.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(MonotonicMilliseconds()));
}

void Device::AddFrameSystem(Phase phase, std::function<void()> system, std::function<void(WakeUp&)> wakeUp) {
  (phase == Phase::Early ? earlySystems_ : lateSystems_).push_back(std::move(system));
  // Stored even when empty, since NextWakeUp reads an empty entry as work in every frame.
  systemWakeUps_.push_back(std::move(wakeUp));
}

WakeUp Device::NextWakeUp() const {
  WakeUp wake;
  // RunFrame applies a pending load at its end, so the load needs a frame right away.
  if (scenes_.LoadPending()) wake.NextFrame();
  for (const auto& wakeUp : systemWakeUps_) {
    // Nothing can be sooner than the next frame, so the remaining sources need not be asked.
    if (wake.nextFrame) return wake;
    if (wakeUp) {
      wakeUp(wake);
    } else {
      wake.NextFrame();
    }
  }
  if (!wake.nextFrame) scheduler_.AddWakeUps(wake);
  if (!wake.nextFrame) world_.AddWakeUps(wake);
  return wake;
}

std::uint64_t Device::StepToNextWakeUp(double frameStep, std::uint64_t maxFrames) {
  DeviceScope scope(*this);
  const WakeUp wake = NextWakeUp();
  // The same sums as Clock::Advance, so that the frame found is the one that would see the
  // moment; woken a little early, the frame run is one that stepping would have run too.
  constexpr double kEarly = 1e-4;
  std::uint64_t frames = 1;
  if (!wake.nextFrame) {
    double real = clock_.RealTime();
    double game = clock_.GameTime();
    const double gameStep = frameStep * clock_.TimeScale();
    // With a step of 0.1, real time 0 and a wake-up at real time 0.35, the sums reach 0.4 at
    // frames = 4 and the loop stops; a maxFrames of 3 ends it at 3. At time scale 0 the game sum
    // stands still, so a future game time is not reached.
    for (; frames < maxFrames; ++frames) {
      real += frameStep;
      game += gameStep;
      if (real >= wake.realTime - kEarly || game >= wake.gameTime - kEarly) break;
    }
  }
  clock_.AdvanceFrames(frameStep, frames);
  RunFrame();
  return frames;
}

void Device::Step(double realDelta) {
  DeviceScope scope(*this);
  clock_.Advance(realDelta);
  RunFrame();
}

void Device::RunFrame() {
  // The size is read again on each turn, so a system added during the phase still runs in this
  // frame.
  for (std::size_t i = 0; i < earlySystems_.size(); ++i) earlySystems_[i]();
  world_.RunUpdate();
  scheduler_.RunFrame();
  for (std::size_t i = 0; i < lateSystems_.size(); ++i) lateSystems_[i]();
  world_.FinishFrame();
  // Last, so that the scene does not change under the updates and systems of this frame.
  scenes_.ApplyPendingLoad();
}

// Scopes nest: each puts back the device it found, so they must end in reverse order on the thread
// that opened them.
DeviceScope::DeviceScope(Device& device) : previous_(current) { current = &device; }
DeviceScope::~DeviceScope() { current = previous_; }

}  // namespace engine
