#pragma once
// A value between minValue and maxValue, chosen by pressing or dragging along the slider's
// rectangle from left to right. The object at fillPath is stretched from the left edge to the
// value, and the one at handlePath is anchored at the value (both paths below the slider).
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Cloneable<Slider, Selectable>, public PointerHandler, public DragHandler {
 public:
  using Listener = std::function<void(float value)>;

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  std::string fillPath;
  std::string handlePath;

  float Value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners hear of real changes only.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void AddValueChangedListener(Listener listener) { onValueChanged_.push_back(std::move(listener)); }
  void RemoveAllListeners() { onValueChanged_.clear(); }

  void OnPointerDown(const PointerEvent& event) override { FollowPointer(event.position); }
  void OnDrag(const PointerEvent& event) override { FollowPointer(event.position); }

  Slider() = default;
  Slider(const Slider& other)
      : Cloneable<Slider, Selectable>(other),
        PointerHandler(),
        DragHandler(),
        minValue(other.minValue),
        maxValue(other.maxValue),
        wholeNumbers(other.wholeNumbers),
        fillPath(other.fillPath),
        handlePath(other.handlePath),
        value_(other.value_) {}

 protected:
  void Awake() override { Set(value_, false); }

 private:
  void Set(float value, bool notify);
  void FollowPointer(Vec2 screenPosition);
  void ShowValue();

  float value_ = 0;
  std::vector<Listener> onValueChanged_;
};

}  // namespace engine
