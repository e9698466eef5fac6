#pragma once
// Keeps the font and picture libraries started while a drawing target exists. Both count their
// users, so targets may come and go in any order. The video subsystem is separate: only a window
// needs it, and an offscreen target works on a machine without any display.
#include <memory>

#include "engine/core/Result.h"

namespace engine {

class SdlLibraries {
 public:
  static Result<std::shared_ptr<SdlLibraries>> Start();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
  ~SdlLibraries();

 private:
  SdlLibraries() = default;
};

}  // namespace engine
