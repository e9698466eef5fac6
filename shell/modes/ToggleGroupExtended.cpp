/*
 * Maps between toggles and index numbers: Awake hooks each toggle's change event, while SetActive
 * and GetActive write and read the state.
 */
#include "shell/modes/ToggleGroupExtended.h"

#include <algorithm>

#include "engine/ui/CanvasLayout.h"

namespace quorrel {

void ToggleGroupExtended::Awake() {
  for (engine::Toggle* toggle : Toggles()) {
    toggle->AddValueChangedListener([this, toggle](bool isOn) {
      if (!isOn || !OnToggleChange) return;
      // Looked up when the event fires, not captured in Awake, so the number follows the current
      // order.
      const auto all = Toggles();
      const auto found = std::find(all.begin(), all.end(), toggle);
      if (found != all.end()) OnToggleChange(static_cast<int>(found - all.begin()));
    });
  }
}

void ToggleGroupExtended::SetActive(int index) {
  SetAllTogglesOff();
  if (index >= 0) SetOn(static_cast<std::size_t>(index));  // beyond the last: none is on
}

int ToggleGroupExtended::GetActive() const {
  if (!engine::IsVisibleOnScreen(gameObject())) return 0;
  return std::max(ActiveIndex(), 0);
}

}  // namespace quorrel
