/*
 * Awake hooks the click sound to the button's press-down event; an object without a button stays
 * silent.
 */
#include "shell/screens/ButtonExtraEvents.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

void ButtonExtraEvents::Awake() {
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    button->AddPressDownListener([] { SoundController::ButtonClick(); });
  }
}

}  // namespace quorrel
