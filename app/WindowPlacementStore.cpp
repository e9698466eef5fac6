/*
 * Stores a window placement as five integer settings and reads it back whole or not at all.
 * Loading gives none when a key is absent or a side is out of range, so callers never see a
 * half-filled placement. Remembering applies the same range, so it never replaces a usable
 * placement with one that loading would refuse.
 */
#include "app/WindowPlacementStore.h"

namespace quorrel {

namespace {
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kFullscreen = "WindowFullscreen";
// Sizes outside these come from a damaged or hand-edited file; the default window is better.
constexpr int kSmallestSide = 320;
constexpr int kLargestSide = 16384;

bool UsableSide(int side) { return side >= kSmallestSide && side <= kLargestSide; }
}  // namespace

std::optional<engine::WindowTarget::Placement> LoadWindowPlacement(const engine::SettingsStore& settings) {
  for (const char* key : {kX, kY, kWidth, kHeight, kFullscreen}) {
    if (!settings.HasKey(key)) return std::nullopt;
  }
  engine::WindowTarget::Placement placement{.x = settings.GetInt(kX),
                                            .y = settings.GetInt(kY),
                                            .width = settings.GetInt(kWidth),
                                            .height = settings.GetInt(kHeight),
                                            .fullscreen = settings.GetInt(kFullscreen) == 1};
  // Only the sides are checked; x and y may be negative, as on a monitor left of the main one.
  if (!UsableSide(placement.width) || !UsableSide(placement.height)) return std::nullopt;
  return placement;
}

void RememberWindowPlacement(engine::SettingsStore& settings, const engine::WindowTarget::Placement& placement) {
  // A height of 300, say, leaves all five earlier values as they were.
  if (!UsableSide(placement.width) || !UsableSide(placement.height)) return;
  settings.SetInt(kX, placement.x);
  settings.SetInt(kY, placement.y);
  settings.SetInt(kWidth, placement.width);
  settings.SetInt(kHeight, placement.height);
  settings.SetInt(kFullscreen, placement.fullscreen ? 1 : 0);
}

}  // namespace quorrel
