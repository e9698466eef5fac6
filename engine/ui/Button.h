#pragma once
// A tap target. Press-down and click listeners are called only while the button is interactable;
// screens tell their buttons apart by the control's object name.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Cloneable<Button>, public PointerHandler {
 public:
  using Listener = std::function<void()>;

  bool interactable = true;
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

  void AddClickListener(Listener listener) { onClick_.push_back(std::move(listener)); }
  void AddPressDownListener(Listener listener) { onPressDown_.push_back(std::move(listener)); }
  void RemoveAllListeners() {
    onClick_.clear();
    onPressDown_.clear();
  }

  // What a tap does; also for tests and keyboard activation.
  void Click();

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  static void Notify(const std::vector<Listener>& listeners);
  // Listeners belong to the code that wired them, not to the element's configuration.
  std::vector<Listener> onClick_;
  std::vector<Listener> onPressDown_;

 public:
  Button() = default;
  Button(const Button& other) : Cloneable<Button>(other), PointerHandler(), interactable(other.interactable) {}
};

}  // namespace engine
