/*
 * Sets up a software renderer over a surface in memory, draws worlds into it and saves the result
 * as a PNG. Create stops at the first step that fails and returns its reason.
 */
#include "engine/render/OffscreenTarget.h"

#include "engine/render/PngFile.h"

namespace engine {

Result<std::unique_ptr<OffscreenTarget>> OffscreenTarget::Create(int width, int height, const Resources& resources,
                                                                 Log& log) {
  if (width <= 0 || height <= 0) return Error{"invalid offscreen size " + std::to_string(width) + "x" + std::to_string(height)};
  auto libraries = SdlLibraries::Start();
  if (!libraries) return libraries.error();
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
  target->libraries_ = std::move(libraries.value());
  target->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!target->surface_) return Error{std::string("cannot make an offscreen picture: ") + SDL_GetError()};
  // Draws straight into the surface, which therefore has to outlive it.
  target->output_.reset(SDL_CreateSoftwareRenderer(target->surface_.get()));
  if (!target->output_) return Error{std::string("cannot start the software renderer: ") + SDL_GetError()};
  target->renderer_ = std::make_unique<Renderer>(target->output_.get(), target->surface_.get(), resources, log);
  return target;
}

void OffscreenTarget::Draw(const World& world) {
  renderer_->Draw(world);
  // SDL may queue drawing commands; flushing puts them into the surface before SavePng reads it.
  SDL_RenderFlush(output_.get());
}

Status OffscreenTarget::SavePng(const std::filesystem::path& file) const { return WritePng(*surface_, file); }

}  // namespace engine
