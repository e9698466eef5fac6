#pragma once
// A picture (a resource path under the asset directory) or a plain colour rectangle, optionally
// filled radially (the turn ring). Drawing is the renderer's job; this only describes the image.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class FillMethod { None, Radial360 };

  std::string sprite;  // empty: a plain colour rectangle
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1, clockwise from the top
  bool preserveAspect = false;
};

}  // namespace engine
