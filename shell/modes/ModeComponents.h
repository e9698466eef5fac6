#pragma once
// Makes the mode selection and rules screens known to templates by name ("GameModeSelectionUI",
// "RulesUI", "ToggleGroupExtended"). Calling it again does nothing.
namespace quorrel {

void RegisterModeComponents();

}  // namespace quorrel
