#include "engine/render/QuadResample.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Texel {
  float a, r, g, b;  // colour premultiplied by alpha, 0..255
};

Texel Premultiplied(Uint32 pixel) {
  const float a = static_cast<float>(pixel >> 24);
  const float k = a / 255.0f;
  return {a, static_cast<float>((pixel >> 16) & 0xFF) * k, static_cast<float>((pixel >> 8) & 0xFF) * k,
          static_cast<float>(pixel & 0xFF) * k};
}

Texel Mix(const Texel& p, const Texel& q, float f) {
  return {p.a + (q.a - p.a) * f, p.r + (q.r - p.r) * f, p.g + (q.g - p.g) * f, p.b + (q.b - p.b) * f};
}

float Unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

Uint32 Byte(float value) { return static_cast<Uint32>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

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
  const int x = static_cast<int>(std::floor(left)), y = static_cast<int>(std::floor(top));
  return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
}

ResampledPicture ResampleQuad(const SDL_Surface& picture, const ScreenQuad& quad, SDL_Color tint) {
  const Vec2 a = quad.across, d = quad.down;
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
  const float sToPixels = std::fabs(det) / downLength, tToPixels = std::fabs(det) / acrossLength;
  const float tintR = tint.r / 255.0f, tintG = tint.g / 255.0f, tintB = tint.b / 255.0f, tintA = tint.a / 255.0f;
  const int lastX = picture.w - 1, lastY = picture.h - 1;
  const auto texel = [&picture](int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) + y * picture.pitch);
    return Premultiplied(row[x]);
  };

  for (int y = 0; y < bounds.h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(result.pixels->pixels) + y * result.pixels->pitch);
    const float ry = static_cast<float>(bounds.y + y) + 0.5f - quad.origin.y;
    const float rx0 = static_cast<float>(bounds.x) + 0.5f - quad.origin.x;
    float s = rx0 * dsdx + ry * dsdy, t = rx0 * dtdx + ry * dtdy;
    for (int x = 0; x < bounds.w; ++x, s += dsdx, t += dtdx) {
      const float coverage = Unit(s * sToPixels + 0.5f) * Unit((1 - s) * sToPixels + 0.5f) *
                             Unit(t * tToPixels + 0.5f) * Unit((1 - t) * tToPixels + 0.5f);
      if (coverage <= 0) {
        out[x] = 0;
        continue;
      }
      const float u = s * static_cast<float>(picture.w) - 0.5f, v = t * static_cast<float>(picture.h) - 0.5f;
      const float uFloor = std::floor(u), vFloor = std::floor(v);
      const int x0 = std::clamp(static_cast<int>(uFloor), 0, lastX), x1 = std::clamp(static_cast<int>(uFloor) + 1, 0, lastX);
      const int y0 = std::clamp(static_cast<int>(vFloor), 0, lastY), y1 = std::clamp(static_cast<int>(vFloor) + 1, 0, lastY);
      const float fx = u - uFloor, fy = v - vFloor;
      const Texel c = Mix(Mix(texel(x0, y0), texel(x1, y0), fx), Mix(texel(x0, y1), texel(x1, y1), fx), fy);
      const float alpha = c.a * coverage * tintA;
      if (c.a <= 0 || alpha < 0.5f) {
        out[x] = 0;
        continue;
      }
      const float unpremultiply = 255.0f / c.a;
      out[x] = Byte(alpha) << 24 | Byte(c.r * unpremultiply * tintR) << 16 | Byte(c.g * unpremultiply * tintG) << 8 |
               Byte(c.b * unpremultiply * tintB);
    }
  }
  return result;
}

}  // namespace engine
