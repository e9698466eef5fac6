/*
 * Turns a picture's path into a texture ready to draw, and remembers the outcome. Get answers from
 * the map and calls Load for a path it has not met; Load decodes either received bytes or a file,
 * converts the pixels and makes the texture.
 */
#include "engine/render/PictureCache.h"

#include <SDL_image.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/RuntimePictures.h"

namespace engine {

PictureCache::PictureCache(SDL_Renderer* renderer, bool keepPixels, const Resources& resources, Log& log)
    : renderer_(renderer), keepPixels_(keepPixels), resources_(resources), log_(log) {}

const Picture* PictureCache::Get(const std::string& path, const GameObject& user) {
  auto found = pictures_.find(path);
  // A failure is stored as well, as a picture without a texture, so user is named only for the
  // first element that asked. Entries are not removed, and the map does not move them as it grows,
  // so returned pointers stay valid as long as the cache.
  if (found == pictures_.end()) found = pictures_.emplace(path, Load(path, user)).first;
  return found->second.texture ? &found->second : nullptr;
}

Picture PictureCache::Load(const std::string& path, const GameObject& user) {
  const auto fail = [&](const std::string& reason) {
    log_.Error("Cannot draw the picture \"" + path + "\" of " + user.Path() + ": " + reason);
    return Picture{};
  };
  SurfaceHandle loaded;
  if (path.starts_with(RuntimePictures::kPrefix)) {
    Device* device = Device::CurrentOrNull();
    const std::string* bytes = device ? device->Static<RuntimePictures>().Find(path) : nullptr;
    if (!bytes) return fail("no such picture was received");
    // Reads the received bytes in place; the 1 makes SDL_image close the stream, even on failure.
    loaded.reset(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, "PNG"));
    if (!loaded) return fail(std::string("unreadable received picture (") + IMG_GetError() + ")");
  } else {
    const auto file = resources_.Locate(path, ".png");
    if (!file) return fail(file.error().message);
    loaded.reset(IMG_Load(file.value().c_str()));
    if (!loaded) return fail(std::string("unreadable picture ") + file.value().string() + " (" + IMG_GetError() + ")");
  }
  // The targets draw in this format; matching it keeps the blitters on their fast paths.
  SurfaceHandle surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) return fail(std::string("cannot convert the picture (") + SDL_GetError() + ")");
  Picture picture;
  picture.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!picture.texture) return fail(std::string("no texture (") + SDL_GetError() + ")");
  SDL_SetTextureBlendMode(picture.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(picture.texture.get(), SDL_ScaleModeLinear);
  picture.width = surface->w;
  picture.height = surface->h;
  // Hands the surface over to the picture, so its width and height must be read before this.
  if (keepPixels_) picture.pixels.reset(surface.release(), SdlDeleter{});
  return picture;
}

}  // namespace engine
