/*
 * Runs a device for tests by stepping frames of a fixed length: Advance and RunUntil come down to
 * Step, and input goes into the device's pointer and keyboard queues. Press, Move, Release and
 * Scroll only queue, so the caller steps afterwards, while Drag, Tap, Type and Key step the frames
 * they need. A tap by name looks up an active object and taps its centre.
 */
#include "engine/testing/Harness.h"

#include "engine/ui/Canvas.h"

#include <atomic>
#include <unistd.h>

#include "engine/ui/CanvasLayout.h"

namespace engine {

namespace {
// The process id keeps parallel runs apart and the counter keeps harnesses within one process
// apart: process 812 gets "quorrel-test-812-0", then "quorrel-test-812-1".
std::filesystem::path FreshDirectory(const std::string& name) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("quorrel-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a directory left by an earlier run could bear this name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Depth first, an object before its children; an inactive or destroyed object hides its whole
// subtree.
GameObject* FindActive(GameObject& object, std::string_view name) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
  if (object.Name() == name) return &object;
  for (const auto& child : object.Children()) {
    if (auto* found = FindActive(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : frameStep_(options.frameStep) {
  // A directory given by the caller outlives the harness, so another one can start on the same
  // data.
  ownsDataDir_ = options.dataDir.empty();
  dataDir_ = ownsDataDir_ ? FreshDirectory(options.name) : options.dataDir;
  DeviceOptions deviceOptions;
  deviceOptions.name = options.name;
  deviceOptions.dataDir = dataDir_;
  deviceOptions.assetDir = options.assetDir;
  deviceOptions.randomSeed = options.randomSeed;
  deviceOptions.echoLog = options.echoLog;
  device_ = std::make_unique<Device>(deviceOptions);
  InstallUiSystems(*device_);
}

Harness::~Harness() {
  // The device closes before its directory goes, since closing may still write there.
  device_.reset();
  if (ownsDataDir_) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) device_->Step(frameStep_);
}

void Harness::Advance(double seconds) {
  // The small slack absorbs rounding in the summed frame times, which could otherwise cost an
  // extra frame.
  const double end = device_->GetClock().RealTime() + seconds - 1e-9;
  while (device_->GetClock().RealTime() < end) Step();
}

bool Harness::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  const double end = device_->GetClock().RealTime() + maxSeconds;
  while (true) {
    {
      // The condition runs with this device current. It is tested before the time limit, so it is
      // tried at least once, even with a limit of 0.
      DeviceScope scope(*device_);
      if (condition()) return true;
    }
    if (device_->GetClock().RealTime() >= end) return false;
    Step();
  }
}

void Harness::Press(Vec2 p) { PointerInput::Of(*device_).Queue(PointerInput::Kind::Press, p); }
void Harness::Move(Vec2 p) { PointerInput::Of(*device_).Queue(PointerInput::Kind::Move, p); }
void Harness::Release(Vec2 p) { PointerInput::Of(*device_).Queue(PointerInput::Kind::Release, p); }

void Harness::Scroll(Vec2 p, Vec2 notches) { PointerInput::Of(*device_).QueueScroll(p, notches); }

void Harness::Drag(Vec2 from, Vec2 to, int steps) {
  Press(from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last move lands on `to` before the release.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    Move(from + (to - from) * t);
    Step();
  }
  Release(to);
  Step();
}

void Harness::Type(std::string_view utf8) {
  KeyboardInput::Of(*device_).QueueText(utf8);
  Step();
}

void Harness::Key(EditKey key) {
  KeyboardInput::Of(*device_).QueueKey(key);
  Step();
}

void Harness::Tap(Vec2 p) {
  Press(p);
  Step();
  Release(p);
  Step();
}

Vec2 Harness::CentreOf(const GameObject& object) {
  Vec2 corners[4];
  object.Rect().WorldCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

GameObject& Harness::CreateCanvas() {
  auto& root = device_->GetWorld().Create("CanvasUIRoot");
  root.AddComponent<Canvas>();
  return root;
}

GameObject* Harness::Find(std::string_view objectName) {
  const auto& roots = device_->GetWorld().Roots();
  for (const auto& root : roots) {
    if (auto* found = FindActive(*root, objectName)) return found;
  }
  return nullptr;
}

bool Harness::Tap(std::string_view objectName) {
  GameObject* object = Find(objectName);
  if (!object) return false;
  Tap(CentreOf(*object));
  return true;
}

}  // namespace engine
