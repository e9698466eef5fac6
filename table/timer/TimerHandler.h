#pragma once
// One 15-second budget of game time per turn. It starts when a seat is first asked for a choice,
// runs through the draw and the win test, and stops at a discard, the end of the match or its own
// expiry, which hands over to the controller's time-out.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class TimerHandler : public engine::Cloneable<TimerHandler>, public engine::DeviceSingleton<TimerHandler> {
 public:
  static constexpr double MaxTime = 15;

  // Told when the whole seconds left change and are 4 or less, and when the time is up.
  std::function<void(int secondsLeft)> onTimerLeft;
  std::function<void()> onTimeOut;
  // Whether turns are timed at all (read when a turn starts).
  std::function<bool()> isEnabled = [] { return true; };

  void ShowTimer();
  void HideTimer() {
    isTimerRunning = false;
    hasExpired = false;
  }
  bool IsTimerActive() const { return isTimerRunning; }
  // The fraction of the turn left; negative once it ran out.
  float GetTimerNormalized() const;

  double endTime = 0;
  int timer = 0;
  bool isTimerRunning = false;
  bool hasExpired = false;  // this turn's time ran out and the seat is still on turn

 protected:
  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }
  void Update() override;
  void AddWakeUp(engine::WakeUp& wake) const override;
};

}  // namespace quorrel
