#pragma once
// A two-state button: the child "On" or "Off" picture shows the state, the child "Disabled" covers
// the button while it is not interactable, and a press flips the state and raises OnToggle with
// the new one. The starting state is the one its pictures show when it is created.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}

namespace quorrel {

class ButtonToggler : public engine::Cloneable<ButtonToggler> {
 public:
  std::function<void(bool isOn)> OnToggle;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool isOn);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  ButtonToggler() = default;
  ButtonToggler(const ButtonToggler& other) : engine::Cloneable<ButtonToggler>(other) {}

 protected:
  void Awake() override;

 private:
  void Press();

  engine::GameObject* onPicture_ = nullptr;
  engine::GameObject* offPicture_ = nullptr;
  engine::GameObject* disabledCover_ = nullptr;
  engine::Button* button_ = nullptr;
  bool isOn_ = false;
  bool interactable_ = true;
};

}  // namespace quorrel
