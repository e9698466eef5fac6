#pragma once
// A toggle group addressed by index (toggles numbered in tree order). At most one toggle is on;
// unlike the plain group it does not switch one on by itself when it starts, so "none on" is a
// state the screen can set. A tap never switches the toggle that is on off.
#include <functional>

#include "engine/ui/Toggle.h"

namespace quorrel {

class ToggleGroupExtended : public engine::Cloneable<ToggleGroupExtended, engine::ToggleGroup> {
 public:
  // Raised with the index of a toggle that was switched on.
  std::function<void(int index)> OnToggleChange;

  // Switches every toggle off, then the one at index on when 0 <= index < the number of toggles.
  void SetActive(int index);
  // 0 when the group is not shown on screen; otherwise the index of the first toggle that is on,
  // or 0 when none is.
  int GetActive() const;

  ToggleGroupExtended() = default;
  ToggleGroupExtended(const ToggleGroupExtended& other) : engine::Cloneable<ToggleGroupExtended, engine::ToggleGroup>(other) {}

 protected:
  void Awake() override;
  void Start() override {}
};

}  // namespace quorrel
