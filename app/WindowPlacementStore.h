#pragma once
// The window's place, size and fullscreen state across runs, kept in the engine's settings store so
// the game opens where the player left it.
#include <optional>

#include "engine/core/SettingsStore.h"
#include "engine/render/WindowTarget.h"

namespace quorrel {

// The remembered placement, or none when nothing usable was stored.
std::optional<engine::WindowTarget::Placement> LoadWindowPlacement(const engine::SettingsStore& settings);
// Records the placement; the settings store writes it with its next save.
void RememberWindowPlacement(engine::SettingsStore& settings, const engine::WindowTarget::Placement& placement);

}  // namespace quorrel
