#pragma once
// The per-frame canvas pass: safe areas, then layout groups (inner groups before the groups that
// hold them), then scroll views hold their content within bounds. InstallUiSystems puts pointer and keyboard delivery at the start of each frame and
// this pass at its end; install it before the renderer so that drawing sees the laid-out frame.
namespace engine {

class Device;
class GameObject;
class World;

// The pass walks the tree only while some safe area, layout group or scroll view is enabled;
// those components enlist themselves here, so a screen without any costs nothing per frame.
class LayoutParticipants {
 public:
  static void Enlist(Device& device);
  static void Dismiss(Device& device);
};

void ApplyCanvasLayout(World& world);
void ApplyCanvasLayout(GameObject& root);
void InstallUiSystems(Device& device);

// Active in the hierarchy, not faded out by a canvas group, and at least partly on the screen
// (and inside every RectMask above it).
bool IsVisibleOnScreen(const GameObject& object);

}  // namespace engine
