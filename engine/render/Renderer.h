#pragma once
// Draws a device's object tree onto an SDL renderer: roots in order, each subtree depth first with
// later siblings on top, active objects only. Images are colour rectangles or pictures (rotated and
// scaled with their rectangle, optionally filled radially), texts are cached label pictures placed
// by their alignment; a CanvasGroup fades its subtree and a RectMask clips its children to the
// screen-aligned bounds of its rectangle. World space has y up; the output's rows go down.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextCache.h"

namespace engine {

class GameObject;
class Image;
class Log;
class Resources;
class Text;
class World;

class Renderer {
 public:
  // The output stays owned by the caller and must outlive the renderer.
  Renderer(SDL_Renderer* output, const Resources& resources, Log& log);

  // Clears the output to black and draws the world for its screen size (one world unit = one
  // output pixel).
  void Draw(const World& world);

  PictureCache& Pictures() { return pictures_; }
  TextCache& Texts() { return texts_; }

 private:
  void DrawObject(const GameObject& object, float alpha, const std::optional<SDL_Rect>& clip);
  void DrawImage(const Image& image, float alpha);
  void DrawText(const Text& text, float alpha);
  // Draws a rectangle of the object's own space, coloured or textured (the whole texture).
  void DrawQuad(const Affine2D& toWorld, const Rect& area, SDL_Color colour, SDL_Texture* texture);
  // Adds a vertex given in the object's own space.
  void AddVertex(const Affine2D& toWorld, Vec2 local, Vec2 uv, SDL_Color colour);
  // Draws the vertices added so far as a fan around the first one.
  void DrawFan(SDL_Texture* texture);
  std::optional<SDL_Rect> ScreenBounds(const GameObject& object) const;

  SDL_Renderer* output_;
  FontLibrary fonts_;
  PictureCache pictures_;
  TextCache texts_;
  float screenHeight_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
