#pragma once
// Makes the screen framework's components known to templates by name ("PopupUI",
// "CountAnimation", "UIScaler", "ButtonExtraEvents", "ButtonToggler"). Called at start-up; calling
// it again does nothing.
namespace quorrel {

void RegisterScreenComponents();

}  // namespace quorrel
