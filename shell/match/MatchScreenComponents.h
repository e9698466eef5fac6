#pragma once
// Makes the match screens' components known to templates by name ("HudUI", "PauseUI",
// "GameOverUI"), with the screen framework's. Calling it again does nothing.
namespace quorrel {

void RegisterMatchScreenComponents();

}  // namespace quorrel
