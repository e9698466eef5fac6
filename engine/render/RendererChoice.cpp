/*
 * Maps renderer names to kinds and spots CPU rasterisers by substring, both as stateless string
 * functions.
 */
#include "engine/render/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace engine {

Result<RendererKind> ParseRendererKind(std::string_view name) {
  if (name == "auto") return RendererKind::Automatic;
  if (name == "hardware") return RendererKind::Hardware;
  if (name == "software") return RendererKind::Software;
  return Error{"a renderer is auto, hardware or software"};
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Entries must be lower case, since they are searched for in lowered text.
  for (const std::string_view name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
