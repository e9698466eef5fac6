#pragma once
// Runs the device without a window on a virtual clock of 60 frames a second: as fast as it goes
// when the run has a limit, at the real pace otherwise (until interrupted). A screenshot is drawn
// offscreen at the end.
#include "app/Options.h"

namespace engine {
class Device;
}

namespace quorrel {

// The process's exit code.
int RunHeadless(engine::Device& device, const AppOptions& options);

}  // namespace quorrel
