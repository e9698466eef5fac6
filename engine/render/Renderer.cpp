/*
 * Walks the world's object tree and draws it through SDL, parents before children and siblings in
 * order, so later objects cover earlier ones. DrawObject hands down a colour modulation and a clip
 * rectangle; the component drawers turn images, raw pixels and text into a textured or plain area,
 * which DrawQuad or DrawFan puts on screen. The world has y up and SDL has y down, so points are
 * flipped with screenHeight_, which Draw sets first. clip_ repeats the clip given to SDL, and
 * vertices_ collects points from AddVertex until DrawFan draws and empties it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/RadialFill.h"
#include "engine/render/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Larger labels would make huge pictures for no visible gain.
constexpr int kLargestPixelSize = 512;

// Clamped before the cast, which could not hold values outside 0..255, and rounded to the nearest:
// 0.5 becomes 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A held button draws its subtree this much darker.
constexpr float kPressedBrightness = 0.72f;
// A button that cannot be pressed is drawn dim, label and all, so it does not look like one that can.
constexpr float kDisabledBrightness = 0.55f;
constexpr float kDisabledOpacity = 0.8f;

// Multiplied before clamping, so a component above 1 is dimmed from its full value: 1.5 at half
// brightness gives 0.75, or 191.
SDL_Color Tint(Color colour, Color modulate) {
  return {Channel(colour.r * modulate.r), Channel(colour.g * modulate.g), Channel(colour.b * modulate.b),
          Channel(colour.a * modulate.a)};
}

bool IsPressedButton(const GameObject& object) {
  const auto* button = object.GetComponent<Button>();
  return button && button->IsPressed();
}

// Buttons can opt out through dimsOutOfReach, and a button component that is itself switched off
// does not dim its object.
bool IsDisabledButton(const GameObject& object) {
  const auto* button = object.GetComponent<Button>();
  return button && button->dimsOutOfReach && button->Enabled() && !button->IsInteractable();
}

void Darken(Color& modulate, float brightness) {
  modulate.r *= brightness;
  modulate.g *= brightness;
  modulate.b *= brightness;
}

// The colour's own alpha is left out on purpose: DrawText applies it when drawing, so a fading
// label keeps its key and its picture.
std::uint32_t PackOpaque(Color colour) {
  return std::uint32_t{Channel(colour.r)} << 24 | std::uint32_t{Channel(colour.g)} << 16 |
         std::uint32_t{Channel(colour.b)} << 8 | 0xFFu;
}

// The uniform scale of a transform (its area factor's square root).
float ScaleOf(const Affine2D& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

LineAlignment LinesOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
      return LineAlignment::Left;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
      return LineAlignment::Right;
    default:
      return LineAlignment::Centre;
  }
}

// 1 top, 0 middle, -1 bottom.
int RowOf(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
      return 1;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
      return -1;
    default:
      return 0;
  }
}

}  // namespace

// A null canvas turns prepared blits off. When given, it must be the surface output draws on,
// because BlitPrepared writes to it directly and the two have to land in the same picture.
Renderer::Renderer(SDL_Renderer* output, SDL_Surface* canvas, const Resources& resources, Log& log)
    : output_(output),
      canvas_(canvas),
      fonts_(FontLibrary::DefaultSearchDirs(resources.AssetDir()), log),
      pictures_(output, canvas != nullptr, resources, log),
      texts_(output, canvas != nullptr, fonts_) {}

// The copy in clip_ is for BlitPrepared, which bypasses SDL's renderer and so its clip. No value
// means no clipping.
void Renderer::SetClip(const std::optional<SDL_Rect>& clip) {
  clip_ = clip;
  SDL_RenderSetClipRect(output_, clip ? &*clip : nullptr);
}

void Renderer::Draw(const World& world) {
  screenHeight_ = world.ScreenSize().y;
  SetClip(std::nullopt);
  SDL_SetRenderDrawBlendMode(output_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(output_, 0, 0, 0, 255);
  SDL_RenderClear(output_);
  for (const auto& root : world.Roots()) DrawObject(*root, Color{}, std::nullopt);
  SetClip(std::nullopt);
  // The caches age once per Draw, after the last object, so a request repeated in the next Draw
  // counts as coming from the next frame.
  texts_.EndFrame();
  prepared_.EndFrame();
}

// modulate is a copy, so changes made here reach the whole subtree but not the siblings. clip is
// the one in force on entry, and it is in force again on return.
void Renderer::DrawObject(const GameObject& object, Color modulate, const std::optional<SDL_Rect>& clip) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) modulate.a *= group->alpha;
  // Descendants multiply this alpha further, so nothing below could show and the whole subtree is
  // skipped.
  if (modulate.a <= 0) return;
  if (IsPressedButton(object)) Darken(modulate, kPressedBrightness);
  // For a white label in full opacity this gives channels of 140 and an alpha of 204. Nested
  // effects multiply.
  if (IsDisabledButton(object)) {
    Darken(modulate, kDisabledBrightness);
    modulate.a *= kDisabledOpacity;
  }
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) DrawImage(*image, modulate);
    if (const auto* text = dynamic_cast<const Text*>(component.get())) DrawText(*text, modulate);
    if (const auto* raw = dynamic_cast<const RawImage*>(component.get())) DrawRawImage(*raw, modulate);
  }
  if (object.Children().empty()) return;

  std::optional<SDL_Rect> childClip = clip;
  bool clipped = false;
  // The object's own components were drawn above under the outer clip; a mask cuts only its
  // children.
  if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
    const auto bounds = ScreenBounds(object);
    SDL_Rect inside{};
    // A mask with no area, or wholly outside the outer clip, hides all children. SDL's clip has
    // not been changed yet, so there is nothing to put back.
    if (!bounds || (clip && !SDL_IntersectRect(&*bounds, &*clip, &inside))) return;
    childClip = clip ? inside : *bounds;
    SetClip(childClip);
    clipped = true;
  }
  for (const auto& child : object.Children()) DrawObject(*child, modulate, childClip);
  // Without this the siblings drawn next would be cut by this object's mask.
  if (clipped) SetClip(clip);
}

// A turned object gets the upright box around its corners, not its true outline.
std::optional<SDL_Rect> Renderer::ScreenBounds(const GameObject& object) const {
  Vec2 corners[4];
  object.Rect().WorldCorners(corners);
  float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
  for (const Vec2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    bottom = std::min(bottom, c.y);
    top = std::max(top, c.y);
  }
  const int x = static_cast<int>(std::floor(left));
  // Flipping swaps the roles of top and bottom. On a screen 240 high, a top of 100.5 and a bottom
  // of 60.2 become 139.5 and 179.8, rounded outwards to y 139 and height 41.
  const int y = static_cast<int>(std::floor(screenHeight_ - top));
  const int w = static_cast<int>(std::ceil(right)) - x;
  const int h = static_cast<int>(std::ceil(screenHeight_ - bottom)) - y;
  if (w <= 0 || h <= 0) return std::nullopt;
  return SDL_Rect{x, y, w, h};
}

void Renderer::AddVertex(const Affine2D& toWorld, Vec2 local, Vec2 uv, SDL_Color colour) {
  const Vec2 world = toWorld.Apply(local);
  vertices_.push_back({{world.x, screenHeight_ - world.y}, colour, {uv.x, uv.y}});
}

// Triangles share the first vertex, so four points give 0 1 2 and 0 2 3. Points must run in order
// around the shape. Fewer than three draw nothing, but the list is emptied all the same, ready for
// the next shape.
void Renderer::DrawFan(SDL_Texture* texture) {
  indices_.clear();
  for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
    indices_.insert(indices_.end(), {0, i, i + 1});
  }
  if (!indices_.empty()) {
    SDL_RenderGeometry(output_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  vertices_.clear();
}

// False means nothing was drawn and the caller must draw the quad another way, as happens the
// first time a drawing is asked for.
bool Renderer::BlitPrepared(const std::shared_ptr<SDL_Surface>& pixels, const ScreenQuad& quad, SDL_Color colour) {
  if (!canvas_ || !pixels) return false;
  const auto blit = prepared_.Get(pixels, quad, colour);
  if (!blit) return false;
  SDL_RenderFlush(output_);  // what is queued lies below
  SDL_SetClipRect(canvas_, clip_ ? &*clip_ : nullptr);
  // SDL writes the clipped rectangle back into its argument, so it gets a copy.
  SDL_Rect place = blit->place;
  SDL_BlitSurface(blit->pixels, nullptr, canvas_, &place);
  return true;
}

bool Renderer::DrawQuarterTurned(SDL_Texture* texture, Vec2 topLeft, Vec2 across, Vec2 down, SDL_Color colour) {
  // SDL's software triangles fill a quad turned by exactly a quarter with one texel; its rotated
  // copy draws those exactly. Only unmirrored quads whose sides are at right angles to the screen.
  const float width = std::hypot(across.x, across.y), height = std::hypot(down.x, down.y);
  // With y up, an unmirrored quad has a negative cross product: across (w, 0) and down (0, -h)
  // give -w * h.
  if (width <= 0 || height <= 0 || across.x * down.y - across.y * down.x >= 0) return false;
  // The sign of y is turned because SDL counts degrees clockwise: a top edge pointing straight
  // down the screen gives 90.
  const float degrees = std::atan2(-across.y, across.x) * 180.0f / 3.14159265f;
  const float quarters = std::round(degrees / 90.0f);
  if (std::abs(degrees - quarters * 90.0f) > 0.01f) return false;
  const Vec2 centre = topLeft + (across + down) * 0.5f;
  // This is the rectangle before turning, around the same centre, and SDL turns it about its
  // middle. A 100 x 40 picture keeps that size here although it ends up covering 40 x 100.
  const SDL_FRect place{centre.x - width / 2, screenHeight_ - centre.y - height / 2, width, height};
  // Modulation stays on a texture from one draw to the next, so it is set before each copy.
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  SDL_RenderCopyExF(output_, texture, nullptr, &place, static_cast<double>(quarters) * 90.0, nullptr, SDL_FLIP_NONE);
  return true;
}

// Tries the cheapest exact way first. Turned, mirrored or skewed quads go to a prepared blit, then
// a quarter-turn copy, then triangles; upright ones go to a prepared blit, then a plain copy or
// fill. Without pixels the prepared step is passed over, and without a texture the area is filled
// with the colour.
void Renderer::DrawQuad(const Affine2D& toWorld, const Rect& area, SDL_Color colour, SDL_Texture* texture,
                        const std::shared_ptr<SDL_Surface>& pixels) {
  if (!(toWorld.b == 0 && toWorld.c == 0 && toWorld.a > 0 && toWorld.d > 0)) {
    const Vec2 topLeft = toWorld.Apply({area.xMin, area.yMin + area.height});
    const Vec2 across = toWorld.ApplyVector({area.width, 0}), down = toWorld.ApplyVector({0, -area.height});
    // The corner is a point and is flipped against the screen height; the sides are vectors, so
    // only their y changes sign.
    if (texture && BlitPrepared(pixels, {{topLeft.x, screenHeight_ - topLeft.y}, {across.x, -across.y}, {down.x, -down.y}},
                                colour)) {
      return;
    }
    if (texture && DrawQuarterTurned(texture, topLeft, across, down, colour)) return;
    // The corners run round the outline, as DrawFan needs. Texture rows count from the top, hence
    // 1 - y.
    for (const Vec2& unit : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
      AddVertex(toWorld, {area.xMin + unit.x * area.width, area.yMin + unit.y * area.height}, {unit.x, 1 - unit.y},
                colour);
    }
    DrawFan(texture);
    return;
  }
  // Upright rectangles take the software renderer's blitters, many times faster than its triangles.
  // Edges are rounded to whole pixels, as the triangles' pixel-centre rule would place them.
  const Vec2 low = toWorld.Apply(area.Min());
  const Vec2 high = toWorld.Apply(area.Min() + area.Size());
  // Edges are rounded rather than the size, so neighbours sharing an edge meet without gap or
  // overlap: 10.4 to 20.6 becomes 10 to 21, and the next one starts at 21.
  const float left = std::round(low.x), right = std::round(high.x);
  const float top = std::round(screenHeight_ - high.y), bottom = std::round(screenHeight_ - low.y);
  // A sliver whose edges round to the same pixel, such as 10.1 to 10.4, is not drawn.
  if (right <= left || bottom <= top) return;
  const SDL_FRect place{left, top, right - left, bottom - top};
  if (texture && BlitPrepared(pixels, {{left, top}, {place.w, 0}, {0, place.h}}, colour)) return;
  if (texture) {
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_RenderCopyF(output_, texture, nullptr, &place);
  } else {
    // An opaque fill replaces what lies below, so it can skip blending. The mode is set for each
    // fill because it carries over from the last one.
    SDL_SetRenderDrawBlendMode(output_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(output_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(output_, &place);
  }
}

void Renderer::DrawImage(const Image& image, Color modulate) {
  const GameObject& object = image.gameObject();
  Rect area = object.Rect().LocalRect();
  SDL_Texture* texture = nullptr;
  std::shared_ptr<SDL_Surface> pixels;
  if (!image.sprite.empty()) {
    const Picture* picture = pictures_.Get(image.sprite, object);
    // A named sprite that gives no picture draws nothing, while an empty name draws a plain
    // coloured rectangle.
    if (!picture) return;
    texture = picture->texture.get();
    pixels = picture->pixels;
    if (image.preserveAspect && picture->width > 0 && picture->height > 0) {
      // The smaller ratio makes the picture fit both ways: 50 x 50 in an area of 200 x 100 takes
      // min(4, 2) = 2 and becomes 100 x 100, centred.
      const float fit = std::min(area.width / static_cast<float>(picture->width),
                                 area.height / static_cast<float>(picture->height));
      const Vec2 size{static_cast<float>(picture->width) * fit, static_cast<float>(picture->height) * fit};
      const Vec2 centre = area.Center();
      area = {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    }
  }
  const SDL_Color colour = Tint(image.color, modulate);
  if (colour.a == 0) return;
  const Affine2D toWorld = object.Rect().LocalToWorld();
  if (image.fillMethod != Image::FillMethod::Radial360) {
    DrawQuad(toWorld, area, colour, texture, pixels);
    return;
  }
  // Position and texture coordinates come from the same unit point, so the sweep uncovers the
  // picture instead of squeezing it. An amount of 0 yields no points, and DrawFan then draws
  // nothing.
  for (const Vec2& unit : RadialFillFan(image.fillAmount)) {
    AddVertex(toWorld, {area.xMin + unit.x * area.width, area.yMin + unit.y * area.height}, {unit.x, 1 - unit.y},
              colour);
  }
  DrawFan(texture);
}

void Renderer::DrawRawImage(const RawImage& image, Color modulate) {
  // The surface below reads width x height pixels straight from this array, so a size that does
  // not match must be refused here.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    return;
  }
  const SDL_Color colour = Tint(image.color, modulate);
  if (colour.a == 0) return;
  // Made afresh each frame: the pixels change while they are shown, and they are small.
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  // The surface merely points into image.pixels; the texture takes a copy of them.
  TextureHandle texture(SDL_CreateTextureFromSurface(output_, surface.get()));
  if (!texture) return;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  const GameObject& object = image.gameObject();
  // No pixels are passed, which keeps these pictures out of the prepared cache: a surface new each
  // frame would never be asked for twice.
  DrawQuad(object.Rect().LocalToWorld(), object.Rect().LocalRect(), colour, texture.get(), nullptr);
}

// Text is rasterised at its size on screen and then placed at its size in local units, so the
// transform brings it back to about one picture pixel per screen pixel. At scale 2, a font size of
// 20 is rendered at 40, and a picture 120 wide is placed 60 wide.
void Renderer::DrawText(const Text& text, Color modulate) {
  if (text.text.empty()) return;
  const GameObject& object = text.gameObject();
  const Affine2D toWorld = object.Rect().LocalToWorld();
  const float scale = ScaleOf(toWorld);
  // The picture's size is divided by the scale further down, so a collapsed transform must stop
  // here.
  if (!(scale > 0)) return;
  const Rect area = object.Rect().LocalRect();
  // Untagged labels are drawn white and tinted, so colour fades reuse one picture.
  const bool tinted = !(text.richText && HasColourTag(text.text));
  TextKey key;
  key.text = text.text;
  key.pixelSize = std::clamp(static_cast<int>(std::lround(text.fontSize * scale)), 1, kLargestPixelSize);
  key.wrapWidth = std::max(0, static_cast<int>(std::lround(area.width * scale)));
  // Tagged text has its base colour drawn into the picture, so each colour needs a picture of its
  // own.
  key.colour = tinted ? 0xFFFFFFFFu : PackOpaque(text.color);
  key.lines = LinesOf(text.alignment);
  key.bold = text.bold;
  key.richText = text.richText;
  const TextImage* image = texts_.Get(key);
  if (!image) return;

  const Vec2 size{static_cast<float>(image->width) / scale, static_cast<float>(image->height) / scale};
  const float left = key.lines == LineAlignment::Left    ? area.xMin
                     : key.lines == LineAlignment::Right ? area.xMin + area.width - size.x
                                                         : area.xMin + (area.width - size.x) / 2;
  const int row = RowOf(text.alignment);
  // With y up, the top row starts one text height below the area's upper edge. In an area 100
  // high, text 30 high starts at 70, 35 or 0 above yMin for top, middle and bottom.
  const float bottom = row > 0 ? area.yMin + area.height - size.y
                       : row < 0 ? area.yMin
                                 : area.yMin + (area.height - size.y) / 2;
  // A tagged picture already carries its colours, so white is used to avoid applying them twice;
  // its opacity was left out of the key and comes in here.
  const SDL_Color colour = tinted ? Tint(text.color, modulate) : Tint({1, 1, 1, text.color.a}, modulate);
  if (colour.a == 0) return;
  DrawQuad(toWorld, {left, bottom, size.x, size.y}, colour, image->texture.get(), image->pixels);
}

}  // namespace engine
