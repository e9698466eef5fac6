#pragma once
// Opacity for a whole subtree, and whether the subtree takes pointer input.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
