/*
 * Awake reads the starting state from the child pictures and hooks the button; each press then
 * flips the state through SetIsOn and reports it. Missing children are tolerated.
 */
#include "shell/screens/ButtonToggler.h"

#include "engine/ui/Button.h"

namespace quorrel {

void ButtonToggler::Awake() {
  engine::GameObject& object = gameObject();
  onPicture_ = object.Find("On");
  offPicture_ = object.Find("Off");
  disabledCover_ = object.Find("Disabled");
  // The "On" picture decides if present. Otherwise the state is on unless an "Off" picture is
  // showing, so with neither it starts on.
  isOn_ = onPicture_ ? onPicture_->ActiveSelf() : !(offPicture_ && offPicture_->ActiveSelf());
  interactable_ = !(disabledCover_ && disabledCover_->ActiveSelf());
  button_ = object.GetComponent<engine::Button>();
  if (button_) {
    button_->interactable = interactable_;
    button_->AddClickListener([this] { Press(); });
  }
}

void ButtonToggler::SetIsOn(bool isOn) {
  isOn_ = isOn;
  if (onPicture_) onPicture_->SetActive(isOn);
  if (offPicture_) offPicture_->SetActive(!isOn);
}

void ButtonToggler::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (disabledCover_) disabledCover_->SetActive(!interactable);
  if (button_) button_->interactable = interactable;
}

void ButtonToggler::Press() {
  if (!interactable_) return;
  SetIsOn(!isOn_);
  // Raised only here, so calling SetIsOn from code notifies nobody.
  if (OnToggle) OnToggle(isOn_);
}

}  // namespace quorrel
