#pragma once
// Fits a panel designed for one canvas size into the canvas it is shown on: when it starts, its
// scale is multiplied once by min(canvas height / panel height, canvas width / baseWidth) x 0.95.
#include "engine/core/Component.h"

namespace quorrel {

class UIScaler : public engine::Cloneable<UIScaler> {
 public:
  static constexpr float kMargin = 0.95f;

  float baseWidth = 0;  // the panel's design width; below 1 = the panel's own width

  // The factor for a panel in a canvas; 1 when a size is not positive, so a panel never collapses
  // or blows up.
  static float Factor(float canvasWidth, float canvasHeight, float panelHeight, float baseWidth);

 protected:
  void Start() override;
};

}  // namespace quorrel
