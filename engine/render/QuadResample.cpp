/*
 * Draws a picture into a new surface by working backwards from the screen: QuadBounds gives the
 * pixels to fill, and ResampleQuad finds for each pixel centre the point of the picture that lands
 * there. The four texels around that point are blended by Mix, then tinted and faded by how much
 * of the pixel the quad covers. Colours stay straight throughout, so coverage and the tint's
 * opacity touch the alpha channel alone.
 */
#include "engine/render/QuadResample.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

Uint32 Channel(Uint32 pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Bilinear mix of four pixels with weights summing to 65536, colour premultiplied by alpha while
// mixing so that transparent pixels lend no colour; straight alpha out.
Uint32 Mix(const Uint32 (&pixels)[4], const Uint32 (&weights)[4]) {
  // The top byte of the combined pixels is 0xFF only if all four are opaque; the mix then needs no
  // weighting by alpha.
  if ((pixels[0] & pixels[1] & pixels[2] & pixels[3]) >> 24 == 0xFF) {
    Uint32 mixed = 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
      // Starts at half of 65536 so that the shift rounds: four channels of 255 sum to 16744448,
      // which shifts down to 255.
      Uint32 sum = 0x8000;
      for (int i = 0; i < 4; ++i) sum += weights[i] * Channel(pixels[i], shift);
      mixed |= (sum >> 16) << shift;
    }
    return mixed;
  }
  // Alpha and premultiplied channels in 16 bits each; sums stay within 32 bits at 8-bit weights.
  Uint32 alpha = 0, premultiplied[3] = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const Uint32 a = pixels[i] >> 24, w = weights[i] >> 8;
    alpha += w * a;
    for (int c = 0; c < 3; ++c) premultiplied[c] += w * Channel(pixels[i], 16 - 8 * c) * a;
  }
  if (alpha < 128) return 0;  // below half a step of 255 once the weights' 256 is divided out
  // One opaque red texel among three clear ones, each weighing 64, gives an alpha sum of 16320 and
  // so alpha 64. Its red sum of 4161600 divided by 16320 is 255 again, so the edge fades without
  // darkening.
  Uint32 mixed = ((alpha + 128) >> 8) << 24;
  for (int c = 0; c < 3; ++c) {
    mixed |= std::min<Uint32>(0xFF, static_cast<Uint32>((static_cast<Uint64>(premultiplied[c]) + alpha / 2) / alpha))
             << (16 - 8 * c);
  }
  return mixed;
}

// Factors run from 0 to 1, so a channel of 255 stays within its byte and cannot spill into its
// neighbour when packed.
Uint32 Scaled(Uint32 value, float factor) { return static_cast<Uint32>(static_cast<float>(value) * factor + 0.5f); }

}  // namespace

SDL_Rect QuadBounds(const ScreenQuad& quad) {
  const Vec2 corners[4] = {quad.origin, quad.origin + quad.across, quad.origin + quad.down,
                           quad.origin + quad.across + quad.down};
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vec2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  // Rounded outwards to take in pixels that are partly covered: edges at 40.25 and 140.5 give x 40
  // and width 101. Mirrored quads work too, since the extremes are taken over all corners.
  const int x = static_cast<int>(std::floor(left)), y = static_cast<int>(std::floor(top));
  return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
}

ResampledPicture ResampleQuad(const SDL_Surface& picture, const ScreenQuad& quad, SDL_Color tint) {
  const Vec2 a = quad.across, d = quad.down;
  // The quad's signed area, negative when it is mirrored. It divides the steps below, so a quad
  // squeezed to a line is turned away first.
  const float det = a.x * d.y - d.x * a.y;
  const float acrossLength = std::hypot(a.x, a.y), downLength = std::hypot(d.x, d.y);
  const SDL_Rect bounds = QuadBounds(quad);
  if (!(std::fabs(det) > 1e-3f) || picture.w <= 0 || picture.h <= 0 || bounds.w <= 0 || bounds.h <= 0) return {};

  ResampledPicture result;
  result.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, bounds.w, bounds.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!result.pixels) return {};
  result.topLeft = {bounds.x, bounds.y};

  // Picture coordinates s, t (0..1 across and down) of a screen point, and how far inside each
  // edge it lies in screen pixels.
  const float dsdx = d.y / det, dsdy = -d.x / det, dtdx = -a.y / det, dtdy = a.x / det;
  // Area over one side's length is the distance between the two edges along that side: for 100 x
  // 140, 14000 / 140 = 100 pixels from left to right.
  const float sToPixels = std::fabs(det) / downLength, tToPixels = std::fabs(det) / acrossLength;
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const float tintR = tint.r / 255.0f, tintG = tint.g / 255.0f, tintB = tint.b / 255.0f, tintA = tint.a / 255.0f;
  const int lastX = picture.w - 1, lastY = picture.h - 1;
  const float width = static_cast<float>(picture.w), height = static_cast<float>(picture.h);
  const auto row = [&picture](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) + y * picture.pitch);
  };

  for (int y = 0; y < bounds.h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(result.pixels->pixels) + y * result.pixels->pitch);
    const float ry = static_cast<float>(bounds.y + y) + 0.5f - quad.origin.y;
    const float rx0 = static_cast<float>(bounds.x) + 0.5f - quad.origin.x;
    // Worked out anew for each row, so rounding errors from the steps along x do not build up down
    // the picture.
    float s = rx0 * dsdx + ry * dsdy, t = rx0 * dtdx + ry * dtdy;
    for (int x = 0; x < bounds.w; ++x, s += dsdx, t += dtdx) {
      // Each factor is the distance inside one edge plus a half, held to 0..1: a pixel centred on
      // the edge counts half, and one half a pixel further in counts fully.
      const float coverage = Unit(s * sToPixels + 0.5f) * Unit((1 - s) * sToPixels + 0.5f) *
                             Unit(t * tToPixels + 0.5f) * Unit((1 - t) * tToPixels + 0.5f);
      if (coverage <= 0) {
        out[x] = 0;
        continue;
      }
      // Texel centres sit at half steps; points just outside the edge take the edge's texels.
      const float u = s * width - 0.5f, v = t * height - 0.5f;
      // A cast cuts towards zero, so the offset makes it round down for small negative values:
      // -0.3 becomes 1023.7, then 1023, then -1.
      const int uWhole = static_cast<int>(u + 1024.0f) - 1024, vWhole = static_cast<int>(v + 1024.0f) - 1024;
      // Held to 0..256, as 256 - fx would wrap around in unsigned arithmetic beyond that.
      const Uint32 fx = static_cast<Uint32>(std::clamp(static_cast<int>((u - static_cast<float>(uWhole)) * 256.0f), 0, 256));
      const Uint32 fy = static_cast<Uint32>(std::clamp(static_cast<int>((v - static_cast<float>(vWhole)) * 256.0f), 0, 256));
      const int x0 = std::clamp(uWhole, 0, lastX), x1 = std::clamp(uWhole + 1, 0, lastX);
      const Uint32* top = row(std::clamp(vWhole, 0, lastY));
      const Uint32* bottom = row(std::clamp(vWhole + 1, 0, lastY));
      const Uint32 pixels[4] = {top[x0], top[x1], bottom[x0], bottom[x1]};
      // These always sum to 65536, as Mix requires: fx 64 and fy 128 give 24576, 8192, 24576 and
      // 8192.
      const Uint32 weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
      const Uint32 mixed = Mix(pixels, weights);
      if (plain && coverage >= 1) {
        out[x] = mixed;
        continue;
      }
      const Uint32 alpha = Scaled(mixed >> 24, coverage * tintA);
      // A pixel whose alpha rounds to nothing is stored as plain 0, dropping its leftover colour.
      out[x] = alpha == 0 ? 0
                          : alpha << 24 | Scaled(Channel(mixed, 16), tintR) << 16 | Scaled(Channel(mixed, 8), tintG) << 8 |
                                Scaled(Channel(mixed, 0), tintB);
    }
  }
  return result;
}

}  // namespace engine
