#pragma once
// Draws a device's object tree onto an SDL renderer: roots in order, each subtree depth first with
// later siblings on top, active objects only. Images are colour rectangles or pictures (rotated and
// scaled with their rectangle, optionally filled radially), texts are cached label pictures placed
// by their alignment; a CanvasGroup fades its subtree, a held Button darkens its subtree, and a
// RectMask clips its children to the screen-aligned bounds of its rectangle. World space has y up; the output's rows go down.
// Given the canvas a software output draws into, pictures and labels drawn the same way frame after
// frame are blitted onto it as prepared drawings, many times faster than the software renderer
// draws them, and look the same.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PictureCache.h"
#include "engine/render/PreparedPictures.h"
#include "engine/render/TextCache.h"

namespace engine {

class GameObject;
class Image;
class Log;
class RawImage;
class Resources;
class Text;
class World;

class Renderer {
 public:
  // The output and the canvas stay owned by the caller and must outlive the renderer. The canvas is
  // the surface of a software output (SDL_CreateSoftwareRenderer), or none.
  Renderer(SDL_Renderer* output, SDL_Surface* canvas, const Resources& resources, Log& log);

  // Clears the output to black and draws the world for its screen size (one world unit = one
  // output pixel).
  void Draw(const World& world);

  PictureCache& Pictures() { return pictures_; }
  TextCache& Texts() { return texts_; }
  PreparedPictures& Prepared() { return prepared_; }

 private:
  // modulate: the subtree's brightness (r, g, b) and opacity (a), multiplied into every colour.
  void DrawObject(const GameObject& object, Color modulate, const std::optional<SDL_Rect>& clip);
  void DrawImage(const Image& image, Color modulate);
  void DrawText(const Text& text, Color modulate);
  void DrawRawImage(const RawImage& image, Color modulate);
  // Draws a rectangle of the object's own space, coloured or textured (the whole texture, whose
  // pixels may be kept beside it).
  void DrawQuad(const Affine2D& toWorld, const Rect& area, SDL_Color colour, SDL_Texture* texture,
                const std::shared_ptr<SDL_Surface>& pixels);
  // Blits the prepared drawing of the pixels over the quad, when there is one.
  bool BlitPrepared(const std::shared_ptr<SDL_Surface>& pixels, const ScreenQuad& quad, SDL_Color colour);
  void SetClip(const std::optional<SDL_Rect>& clip);
  // Adds a vertex given in the object's own space.
  void AddVertex(const Affine2D& toWorld, Vec2 local, Vec2 uv, SDL_Color colour);
  // Draws the vertices added so far as a fan around the first one.
  // A textured quad turned by a multiple of 90 degrees, drawn exactly; false for any other quad.
  bool DrawQuarterTurned(SDL_Texture* texture, Vec2 topLeft, Vec2 across, Vec2 down, SDL_Color colour);
  void DrawFan(SDL_Texture* texture);
  std::optional<SDL_Rect> ScreenBounds(const GameObject& object) const;

  SDL_Renderer* output_;
  SDL_Surface* canvas_;
  FontLibrary fonts_;
  PictureCache pictures_;
  TextCache texts_;
  PreparedPictures prepared_;
  std::optional<SDL_Rect> clip_;
  float screenHeight_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
