#pragma once
// Resamples a picture onto the screen pixels of a quadrilateral it is stretched over (turned,
// scaled, mirrored or skewed), once, so that it can then be blitted as it stands: bilinear inside,
// edges anti-aliased by how much of each pixel the quad covers, tinted as SDL's colour and alpha
// modulation would. Straight (not premultiplied) alpha in and out.
#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// A picture's place in pixels, y down: the screen point of its top-left corner and the screen
// vectors along its top edge and down its left edge.
struct ScreenQuad {
  Vec2 origin;
  Vec2 across;
  Vec2 down;
};

struct ResampledPicture {
  SurfaceHandle pixels;  // ARGB8888; none when the quad covers no pixel or is degenerate
  SDL_Point topLeft{};   // where the result's first pixel goes, in the quad's own coordinates
};

// The pixels a quad touches, in its own coordinates.
SDL_Rect QuadBounds(const ScreenQuad& quad);

// `picture` must be ARGB8888.
ResampledPicture ResampleQuad(const SDL_Surface& picture, const ScreenQuad& quad, SDL_Color tint);

}  // namespace engine
