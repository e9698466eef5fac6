#pragma once
// Screens that animate when the screen stack shows or hides them.
#include "engine/core/Routine.h"

namespace quorrel {

class IAnimatedScreen {
 public:
  virtual ~IAnimatedScreen() = default;
  virtual engine::Routine ShowScreen() = 0;
  virtual engine::Routine HideScreen() = 0;
};

}  // namespace quorrel
