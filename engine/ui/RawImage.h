#pragma once
// A picture made by code, pixel by pixel (a scratch mask), drawn stretched over the element's
// rectangle and tinted by its colour. Pixels are 32-bit ARGB, row 0 at the top; the renderer
// uploads them each frame they are drawn, so a change shows at once.
#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Cloneable<RawImage, Graphic> {
 public:
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height

  void Resize(int newWidth, int newHeight, std::uint32_t fill) {
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  }
};

}  // namespace engine
