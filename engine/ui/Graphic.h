#pragma once
// Something drawn on the canvas. A graphic with raycastTarget set receives pointer input.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;
};

}  // namespace engine
