#pragma once
// Clips the drawing and the pointer input of an object's children to its rectangle (scroll views).
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Cloneable<RectMask> {};

}  // namespace engine
