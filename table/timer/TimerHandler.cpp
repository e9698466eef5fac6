#include "table/timer/TimerHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"

namespace quorrel {

namespace {
double Now() { return engine::Device::Current().GetClock().GameTime(); }
}  // namespace

void TimerHandler::ShowTimer() {
  if (isTimerRunning || !isEnabled()) return;
  timer = static_cast<int>(MaxTime);
  endTime = Now() + MaxTime;
  isTimerRunning = true;
  hasExpired = false;
}

float TimerHandler::GetTimerNormalized() const { return static_cast<float>((endTime - Now()) / MaxTime); }

// The whole seconds that are told (4 and less) come due one by one, the expiry last; the seconds
// above them change nothing that is seen outside.
void TimerHandler::AddWakeUp(engine::WakeUp& wake) const {
  if (!isTimerRunning) return;
  const int next = std::clamp(timer - 1, 0, 4);
  wake.AtGameTime(endTime - next - 1e-6);
}

void TimerHandler::Update() {
  if (!isTimerRunning) return;
  const double remaining = endTime - Now();
  // Frame steps that should land exactly on a whole second do not, quite, in floating point.
  const int left = static_cast<int>(std::ceil(remaining - 1e-6));
  if (left != timer) {
    timer = left;
    if (left <= 4 && onTimerLeft) onTimerLeft(left);
  }
  if (remaining <= 1e-6) {
    isTimerRunning = false;
    hasExpired = true;
    if (onTimeOut) onTimeOut();
  }
}

}  // namespace quorrel
