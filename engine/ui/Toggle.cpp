/*
 * Keeps a group's toggles exclusive without storing who belongs to it or which one is on. A toggle
 * walks up its parents to find its group, and the group searches its subtree for toggles that
 * resolve back to it, so both follow the current tree. State changes go through Toggle::Set, which
 * updates the mark, has the group turn the others off, and then tells the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
ToggleGroup* NearestGroup(const GameObject* object) {
  for (; object; object = object->Parent()) {
    if (auto* group = object->GetComponent<ToggleGroup>()) return group;
  }
  return nullptr;
}
}  // namespace

// The search starts at the parent, so a group on the toggle's own object does not count.
ToggleGroup* Toggle::Group() const { return NearestGroup(gameObject().Parent()); }

void Toggle::ShowGraphic() {
  if (graphicPath.empty()) return;
  if (GameObject* graphic = gameObject().Find(graphicPath)) graphic->SetActive(isOn_);
}

void Toggle::Set(bool on, bool notify) {
  const bool changed = isOn_ != on;
  // Set before the group acts, so listeners of the toggles being turned off already see this one
  // on. With Option1 on, turning on Option0 reports Option1 off first, then Option0 on.
  isOn_ = on;
  ShowGraphic();
  if (on) {
    if (ToggleGroup* group = Group()) group->TurnOthersOff(*this, notify);
  }
  if (changed && notify) {
    // A copy, because a listener may add or remove listeners while the loop runs.
    const auto listeners = onValueChanged_;
    for (const auto& listener : listeners) listener(on);
  }
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  const ToggleGroup* group = Group();
  // Only taps are held to this rule; SetIsOn(false) from code can still empty the group.
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> all;
  gameObject().GetComponentsInChildren(all);
  std::vector<Toggle*> own;
  for (Toggle* toggle : all) {
    // The subtree may hold nested groups, whose toggles belong to them and not to this one.
    if (toggle->Group() == this) own.push_back(toggle);
  }
  return own;
}

Toggle* ToggleGroup::At(std::size_t index) const {
  const auto toggles = Toggles();
  return index < toggles.size() ? toggles[index] : nullptr;
}

bool ToggleGroup::SetOn(std::size_t index, bool notify) {
  Toggle* toggle = At(index);
  if (!toggle) return false;
  if (notify) {
    toggle->SetIsOn(true);
  } else {
    toggle->SetIsOnWithoutNotify(true);
  }
  return true;
}

int ToggleGroup::ActiveIndex() const {
  const auto toggles = Toggles();
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (toggles[i]->IsOn()) return static_cast<int>(i);
  }
  return -1;
}

Toggle* ToggleGroup::ActiveToggle() const {
  const int index = ActiveIndex();
  return index < 0 ? nullptr : At(static_cast<std::size_t>(index));
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* toggle : Toggles()) {
    if (notify) {
      toggle->SetIsOn(false);
    } else {
      toggle->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::TurnOthersOff(const Toggle& keep, bool notify) {
  for (Toggle* toggle : Toggles()) {
    if (toggle != &keep && toggle->IsOn()) toggle->Set(false, notify);
  }
}

// If several toggles start on, the first in tree order stays on and the rest are turned off with
// notice. If none is on and the group may not be empty, the first toggle is turned on.
void ToggleGroup::Start() {
  const auto toggles = Toggles();
  Toggle* first = nullptr;
  for (Toggle* toggle : toggles) {
    if (toggle->IsOn() && !first) first = toggle;
  }
  if (first) {
    TurnOthersOff(*first, true);
  } else if (!allowSwitchOff && !toggles.empty()) {
    toggles.front()->SetIsOn(true);
  }
}

}  // namespace engine
