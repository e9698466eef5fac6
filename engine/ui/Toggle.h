#pragma once
// An on/off control. A tap flips it (unless its group keeps it on); the object at graphicPath
// (a path below the toggle, e.g. "Checkmark") is active exactly while the toggle is on. A toggle
// belongs to the nearest ToggleGroup at or above its parent.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public PointerHandler {
 public:
  using Listener = std::function<void(bool isOn)>;

  std::string graphicPath;

  bool IsOn() const { return isOn_; }
  // Changes the state and tells the listeners; turning on switches the rest of the group off.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  void AddValueChangedListener(Listener listener) { onValueChanged_.push_back(std::move(listener)); }
  void RemoveAllListeners() { onValueChanged_.clear(); }

  ToggleGroup* Group() const;
  void OnPointerClick(const PointerEvent&) override;

  Toggle() = default;
  Toggle(const Toggle& other)
      : Cloneable<Toggle, Selectable>(other), PointerHandler(), graphicPath(other.graphicPath), isOn_(other.isOn_) {}

 protected:
  void Awake() override { ShowGraphic(); }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  std::vector<Listener> onValueChanged_;
};

// Keeps at most one of its toggles on; with allowSwitchOff false, a tap does not turn the one
// that is on off, and one toggle is on once the group starts. Toggles are numbered in tree order.
class ToggleGroup : public Cloneable<ToggleGroup> {
 public:
  bool allowSwitchOff = false;

  std::vector<Toggle*> Toggles() const;
  Toggle* At(std::size_t index) const;
  // Turns the toggle at index on (and the others off); false when there is none.
  bool SetOn(std::size_t index, bool notify = true);
  // The index of the toggle that is on, or -1.
  int ActiveIndex() const;
  Toggle* ActiveToggle() const;
  bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
  void SetAllTogglesOff(bool notify = true);

 protected:
  void Start() override;

 private:
  friend class Toggle;
  void TurnOthersOff(const Toggle& keep, bool notify);
};

}  // namespace engine
