#pragma once
// Fits its object's rectangle to the part of the screen that the device's safe-area insets
// (World::SafeAreaInsets) leave free; applied with the layouts each frame. Put it on a full-screen
// panel directly below the canvas.
#include "engine/core/Device.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/core/Component.h"

namespace engine {

class SafeArea : public Cloneable<SafeArea> {
 public:
  void OnEnable() override { LayoutParticipants::Enlist(Device::Current()); }
  void OnDisable() override { LayoutParticipants::Dismiss(Device::Current()); }

  void Fit();
};

}  // namespace engine
