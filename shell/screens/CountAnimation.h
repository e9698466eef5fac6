#pragma once
// A number label that counts towards its target: whenever the shown value differs from the target
// a count starts, lasting |target - start| / 10 seconds but at least 0.1 s and at most 1 s of real
// time, and showing prefix + formatted value + postfix on every frame.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace quorrel {

class CountAnimation : public engine::Cloneable<CountAnimation> {
 public:
  using Formatter = std::function<std::string(std::int64_t)>;

  static constexpr double kUnitsPerSecond = 10;
  static constexpr double kMinSeconds = 0.1;
  static constexpr double kMaxSeconds = 1;

  std::int32_t start = 0;  // the value shown, or the value a running count started from
  std::int32_t final = 0;
  bool isRunning = false;
  std::string prefix, postfix;
  Formatter formatter;  // none = plain decimal
  std::function<void()> OnAnimationFinish;

  void SetStart(std::int32_t value, std::string prefixText = {}, std::string postfixText = {});
  // A label not visible on screen jumps to the target at once.
  void SetFinal(std::int32_t value);
  void SetNumberFormatter(Formatter numberFormatter) { formatter = std::move(numberFormatter); }

  static double CountSeconds(std::int64_t from, std::int64_t to);

  CountAnimation() = default;
  CountAnimation(const CountAnimation& other)
      : engine::Cloneable<CountAnimation>(other), prefix(other.prefix), postfix(other.postfix) {}

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(std::int64_t value);

  engine::Text* label_ = nullptr;
  std::int64_t countFrom_ = 0;
  std::int64_t countTo_ = 0;
  double countSeconds_ = 0;
  double elapsed_ = 0;
};

}  // namespace quorrel
