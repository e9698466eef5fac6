#pragma once
// Drives a device headless on a virtual clock: steps frames, advances game seconds in microseconds
// of wall time, and injects pointer and keyboard input by screen position or by element name.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Device.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerInput.h"

namespace engine {

class Harness {
 public:
  struct Options {
    std::string name = "test";
    double frameStep = 1.0 / 30.0;
    std::uint64_t randomSeed = 1;
    std::filesystem::path dataDir;  // empty: a fresh temporary directory, removed afterwards
    std::filesystem::path assetDir;  // empty: the project's assets
    bool echoLog = false;
  };

  Harness();
  explicit Harness(Options options);
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  ~Harness();

  Device& device() { return *device_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  double FrameStep() const { return frameStep_; }

  void Step(int frames = 1);
  // Steps frames until this much real time has passed on the virtual clock.
  void Advance(double seconds);
  // Steps until the condition holds or the time limit passes; true when it held.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

  void Press(Vec2 screenPosition);
  void Move(Vec2 screenPosition);
  void Release(Vec2 screenPosition);
  // The mouse wheel at a point (notches as in PointerEvent), delivered on the next step.
  void Scroll(Vec2 screenPosition, Vec2 notches);
  // Press, move there in steps (one frame each) and release.
  void Drag(Vec2 from, Vec2 to, int steps = 4);
  // Typing and editing keys for the focused input field, one frame each.
  void Type(std::string_view utf8);
  void Key(EditKey key);
  // Press and release at a point, one frame each.
  void Tap(Vec2 screenPosition);
  // Taps the centre of the first active object with that name; false when there is none.
  bool Tap(std::string_view objectName);
  GameObject* Find(std::string_view objectName);
  static Vec2 CentreOf(const GameObject& object);
  // The user interface's root, "CanvasUIRoot" with its Canvas, as the scenes make it.
  GameObject& CreateCanvas();

 private:
  std::unique_ptr<Device> device_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  double frameStep_;
};

}  // namespace engine
