#pragma once
// Draws into a picture in memory with SDL's software renderer: for tests, screenshots and machines
// without a display. Needs no video driver.
#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlLibraries.h"

namespace engine {

class OffscreenTarget {
 public:
  static Result<std::unique_ptr<OffscreenTarget>> Create(int width, int height, const Resources& resources, Log& log);

  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  // Draws the world, whose screen size should be this target's (set it before the frame's update,
  // so that canvases fit it).
  void Draw(const World& world);
  Status SavePng(const std::filesystem::path& file) const;
  Renderer& GetRenderer() { return *renderer_; }

 private:
  OffscreenTarget() = default;

  std::shared_ptr<SdlLibraries> libraries_;
  SurfaceHandle surface_;
  RendererHandle output_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
