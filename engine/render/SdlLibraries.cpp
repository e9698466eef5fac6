#include "engine/render/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine {

Result<std::shared_ptr<SdlLibraries>> SdlLibraries::Start() {
  if (TTF_Init() != 0) return Error{std::string("cannot start the font library: ") + TTF_GetError()};
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    const std::string reason = IMG_GetError();
    TTF_Quit();
    return Error{"cannot start the picture library: " + reason};
  }
  return std::shared_ptr<SdlLibraries>(new SdlLibraries());
}

// IMG_Quit is left out on purpose: it is not counted and would unload PNG support for any other
// target still alive; the library holds nothing else worth freeing.
SdlLibraries::~SdlLibraries() { TTF_Quit(); }

}  // namespace engine
