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
  if (IsInteractable()) Notify(onPressDown_);
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
