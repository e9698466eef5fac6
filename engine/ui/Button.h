#pragma once
// A tap target. Press-down and click listeners are called only while the button is interactable;
// screens tell their buttons apart by the control's object name (see BindButtons). While held
// down it is pressed, and the renderer draws it darker, so a player sees the tap register.
#include <functional>
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Cloneable<Button, Selectable>, public PointerHandler {
 public:
  using Listener = std::function<void()>;

  void AddClickListener(Listener listener) { onClick_.push_back(std::move(listener)); }
  void AddPressDownListener(Listener listener) { onPressDown_.push_back(std::move(listener)); }
  void RemoveAllListeners() {
    onClick_.clear();
    onPressDown_.clear();
  }

  // What a tap does; also for tests and keyboard activation.
  void Click();

  // Held down by the pointer, and still interactable.
  bool IsPressed() const { return pressed_ && IsInteractable(); }

  // Drawn dim while it cannot be pressed. Off for things that are tapped but are not buttons to
  // the eye, such as the cards, which only take taps on their owner's turn.
  bool dimsOutOfReach = true;

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
  void OnPointerClick(const PointerEvent&) override;

  Button() = default;
  // Listeners and the press belong to this element, not to its configuration.
  Button(const Button& other)
      : Cloneable<Button, Selectable>(other), PointerHandler(), dimsOutOfReach(other.dimsOutOfReach) {}

 protected:
  // A button hidden while held gets no release; it must not come back pressed.
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  static void Notify(const std::vector<Listener>& listeners);
  std::vector<Listener> onClick_;
  std::vector<Listener> onPressDown_;
};

// Wires every Button in the subtree (inactive ones included) so that a click calls onClick and a
// press-down calls onPressDown (if given) with the pressed control; returns how many were wired.
std::size_t BindButtons(GameObject& root, const std::function<void(GameObject& control)>& onClick,
                        const std::function<void(GameObject& control)>& onPressDown = {});

}  // namespace engine
