/*
 * Calls a button's listeners for pointer events and direct clicks, and wires all the buttons of a
 * subtree to common handlers.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Notify(const std::vector<Listener>& listeners) {
  // A listener may rewire the button; call a copy.
  const auto copy = listeners;
  for (const auto& listener : copy) listener();
}

void Button::Click() {
  if (IsInteractable()) Notify(onClick_);
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  // Set before the listeners run, so that one asking IsPressed gets true.
  pressed_ = true;
  Notify(onPressDown_);
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

// Listeners are added to those already there: binding the same root twice makes one click call the
// handler twice.
std::size_t BindButtons(GameObject& root, const std::function<void(GameObject& control)>& onClick,
                        const std::function<void(GameObject& control)>& onPressDown) {
  std::vector<Button*> buttons;
  root.GetComponentsInChildren(buttons);
  for (Button* button : buttons) {
    GameObject* control = &button->gameObject();
    if (onClick) button->AddClickListener([onClick, control] { onClick(*control); });
    if (onPressDown) button->AddPressDownListener([onPressDown, control] { onPressDown(*control); });
  }
  return buttons.size();
}

}  // namespace engine
