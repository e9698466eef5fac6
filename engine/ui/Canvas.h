#pragma once
// The root of the user interface, scaled so that its reference resolution fits the screen (the
// shorter fit wins, like a phone in landscape). Its children are laid out in canvas units.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Cloneable<Canvas> {
 public:
  Vec2 referenceResolution{1280, 720};

  float ScaleFactor() const;
  // Applies the scale and size for the current screen; called each frame and when created.
  void Fit();

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }
  void AddWakeUp(WakeUp&) const override {}  // fitting is for drawing and hit tests
};

}  // namespace engine
