/*
 * Combines the settings of all enabled groups from an object up to its root, the object's own
 * group included.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

// An alpha of 0.5 inside another 0.5 gives 0.25; without groups the result is 1.
float GroupAlpha(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* current = &object; current; current = current->Parent()) {
    if (const auto* group = current->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
  }
  return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* current = &object; current; current = current->Parent()) {
    if (const auto* group = current->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->interactable) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
