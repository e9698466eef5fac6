#pragma once
// Writes pictures as PNG files at a fast compression level: a 1280 x 720 screenshot is written in a
// fraction of the default level's time, for a somewhat larger file.
#include <filesystem>

#include "engine/core/Result.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// Opaque pictures (no alpha channel in their format) are written without one.
Status WritePng(const SDL_Surface& picture, const std::filesystem::path& file);

}  // namespace engine
