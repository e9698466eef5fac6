#pragma once
// Which of SDL's renderers draws into a window. A GL driver that is a software rasteriser (a
// machine without a graphics card) costs several times the CPU and memory of SDL's own software
// renderer, so the automatic choice takes the hardware renderer only on a real device.
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

enum class RendererKind { Automatic, Hardware, Software };

// "auto", "hardware" or "software".
Result<RendererKind> ParseRendererKind(std::string_view name);

// Whether a GL driver's renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

}  // namespace engine
