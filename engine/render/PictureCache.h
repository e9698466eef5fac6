#pragma once
// Pictures by resource path ("Cards/AS" is assets/Cards/AS.png), loaded once with SDL2_image. A
// picture that is missing or cannot be read is reported once, naming the element that wanted it,
// and is not tried again. Pixels are kept beside the textures for renderers that blit them
// themselves.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/SdlHandles.h"

namespace engine {

class GameObject;
class Log;
class Resources;

struct Picture {
  TextureHandle texture;
  std::shared_ptr<SDL_Surface> pixels;  // ARGB8888, when kept
  int width = 0;
  int height = 0;
};

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, bool keepPixels, const Resources& resources, Log& log);

  // The picture, or none when it cannot be loaded.
  const Picture* Get(const std::string& path, const GameObject& user);
  std::size_t Size() const { return pictures_.size(); }

 private:
  Picture Load(const std::string& path, const GameObject& user);

  SDL_Renderer* renderer_;
  bool keepPixels_;
  const Resources& resources_;
  Log& log_;
  std::unordered_map<std::string, Picture> pictures_;  // a failed path keeps an empty picture
};

}  // namespace engine
