#pragma once
// Makes the menu's screens known to templates by name ("MainMenuUI", "TitleBarUI", "OptionsUI"),
// together with the screen framework's and the mode selection's. Calling it again does nothing.
namespace quorrel {

void RegisterMenuComponents();

}  // namespace quorrel
