/*
 * Runs a number label from one value to another. SetStart shows a value without counting, SetFinal
 * only stores the target while the label is visible, and Update begins a count when it finds start
 * and final different. The frames after that interpolate between copied end points until the time
 * is up.
 */
#include "shell/screens/CountAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasLayout.h"

namespace quorrel {

double CountAnimation::CountSeconds(std::int64_t from, std::int64_t to) {
  // The subtraction is 64-bit, so even the two 32-bit extremes do not overflow; 7 to 5 gives 2 /
  // 10 = 0.2 s.
  const double distance = std::abs(static_cast<double>(to - from));
  return std::clamp(distance / kUnitsPerSecond, kMinSeconds, kMaxSeconds);
}

void CountAnimation::Awake() { label_ = gameObject().GetComponent<engine::Text>(); }

void CountAnimation::Show(std::int64_t value) {
  if (!label_) return;
  label_->text = prefix + (formatter ? formatter(value) : std::to_string(value)) + postfix;
}

void CountAnimation::SetStart(std::int32_t value, std::string prefixText, std::string postfixText) {
  start = final = value;
  isRunning = false;
  prefix = std::move(prefixText);
  postfix = std::move(postfixText);
  Show(value);
}

void CountAnimation::SetFinal(std::int32_t value) {
  final = value;
  if (!engine::IsVisibleOnScreen(gameObject())) {
    start = final;
    isRunning = false;
    Show(final);
  }
}

void CountAnimation::Update() {
  if (!isRunning) {
    if (start == final) return;
    // The count runs from the shown value; the shown value becomes the target at once.
    isRunning = true;
    // The copies keep a running count steady when SetFinal changes a visible label's target; the
    // next count then starts from the old target.
    countFrom_ = start;
    countTo_ = final;
    countSeconds_ = CountSeconds(countFrom_, countTo_);
    elapsed_ = 0;
    start = final;
    return;
  }
  elapsed_ += engine::CurrentDevice().GetClock().RealDelta();
  // The margin absorbs rounding in the summed frame times, which could otherwise cost an extra
  // frame.
  if (elapsed_ >= countSeconds_ - 1e-9) {
    isRunning = false;
    Show(countTo_);
    if (OnAnimationFinish) OnAnimationFinish();
    return;
  }
  const double running = static_cast<double>(countFrom_) +
                         static_cast<double>(countTo_ - countFrom_) * (elapsed_ / countSeconds_);
  Show(static_cast<std::int64_t>(running));
}

}  // namespace quorrel
