#pragma once
// When a device next has work to do. A headless loop that nobody watches and that feeds no input
// may pass over the frames before it (Device::StepToNextWakeUp): in those frames nothing would
// change but what is drawn or heard, which the next frame that runs brings up to date. Routines,
// tweens, timers and components with per-frame work each add their own moment; whatever cannot
// tell asks for the next frame, so that by default no frame is passed over.
#include <limits>

namespace engine {

struct WakeUp {
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  bool nextFrame = false;
  double gameTime = kNever;  // on the game clock
  double realTime = kNever;  // on the real clock

  void NextFrame() { nextFrame = true; }
  void AtGameTime(double time) {
    if (time < gameTime) gameTime = time;
  }
  void AtRealTime(double time) {
    if (time < realTime) realTime = time;
  }
};

}  // namespace engine
