#pragma once
// Volumes are 0 to 1 wherever they come from: sliders, the catalogue, the settings store.
#include <cmath>

namespace quorrel {

// Out-of-range values are clamped; a value that is not a number at all gives the fallback.
inline float ClampVolume(float volume, float fallback = 1) {
  if (std::isnan(volume)) return fallback;
  return volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

}  // namespace quorrel
