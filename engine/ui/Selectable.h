#pragma once
// The common ground of the controls a player operates (buttons, toggles, sliders, input fields):
// an interactable flag that canvas groups above can override.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  bool IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(gameObject());
  }

 protected:
  Selectable() = default;
  Selectable(const Selectable& other) : Component(other), interactable(other.interactable) {}
};

}  // namespace engine
