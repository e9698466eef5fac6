#pragma once
// Plays the button-click sound the moment its control is pressed down (not on release).
#include "engine/core/Component.h"

namespace quorrel {

class ButtonExtraEvents : public engine::Cloneable<ButtonExtraEvents> {
 protected:
  void Awake() override;
};

}  // namespace quorrel
