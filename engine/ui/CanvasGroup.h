#pragma once
// Opacity for a whole subtree, and whether the subtree takes pointer input. The renderer
// multiplies the alphas of all groups above an element; interactable = false turns off every
// control (Selectable) below.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The product of the enabled groups' alphas from the object up to the root.
float GroupAlpha(const GameObject& object);
// False when an enabled group at or above the object is not interactable.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace engine
