#pragma once
// Game time (scaled; a time scale of 0 freezes it) and real time (unscaled), both advanced once per
// frame. Headless runs and tests drive it with a virtual frame step, so waits cost no wall time.
#include <cstdint>

namespace engine {

class Clock {
 public:
  // Starts a new frame that lasted realDelta seconds of real time.
  void Advance(double realDelta) {
    realDelta_ = realDelta;
    gameDelta_ = realDelta * timeScale_;
    realTime_ += realDelta_;
    gameTime_ += gameDelta_;
    ++frame_;
  }
  // Starts a new frame after `frames` frames of frameStep each, the ones before it passed over
  // unrun: the clocks add up exactly as they would frame by frame, and the deltas span them all.
  void AdvanceFrames(double frameStep, std::uint64_t frames) {
    const double realBefore = realTime_;
    const double gameBefore = gameTime_;
    for (std::uint64_t i = 0; i < frames; ++i) {
      realTime_ += frameStep;
      gameTime_ += frameStep * timeScale_;
    }
    realDelta_ = realTime_ - realBefore;
    gameDelta_ = gameTime_ - gameBefore;
    frame_ += frames;
  }

  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  double GameDelta() const { return gameDelta_; }
  double RealDelta() const { return realDelta_; }
  std::uint64_t Frame() const { return frame_; }

  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

 private:
  double gameTime_ = 0;
  double realTime_ = 0;
  double gameDelta_ = 0;
  double realDelta_ = 0;
  double timeScale_ = 1;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
