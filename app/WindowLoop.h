#pragma once
// Runs the device in a desktop window: SDL's events become pointer input, the world's screen
// follows the window's drawable size, and frames are paced to the display's refresh rate (by
// vertical sync where the driver has it, by sleeping the rest of the period otherwise).
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/render/WindowTarget.h"

namespace engine {
class Device;
}

namespace quorrel {

// Why no window can be opened here before trying (no display named in the environment), or empty.
std::string MissingDisplayReason();

engine::Result<std::unique_ptr<engine::WindowTarget>> OpenGameWindow(engine::Device& device, const AppOptions& options);

// The process's exit code.
int RunWindowed(engine::Device& device, const AppOptions& options, engine::WindowTarget& window);

}  // namespace quorrel
