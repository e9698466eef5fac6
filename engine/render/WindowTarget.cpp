#include "engine/render/WindowTarget.h"

#include <SDL_image.h>

namespace engine {

Result<std::unique_ptr<WindowTarget>> WindowTarget::Open(const Options& options, const Resources& resources, Log& log) {
  auto libraries = SdlLibraries::Start();
  if (!libraries) return libraries.error();
  std::unique_ptr<WindowTarget> target(new WindowTarget());
  target->libraries_ = std::move(libraries.value());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("no video driver: ") + SDL_GetError()};
  target->videoStarted_ = true;
  target->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.width, options.height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!target->window_) return Error{std::string("cannot open a window: ") + SDL_GetError()};
  target->output_.reset(SDL_CreateRenderer(target->window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
  if (!target->output_) target->output_.reset(SDL_CreateRenderer(target->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!target->output_) return Error{std::string("cannot draw into the window: ") + SDL_GetError()};
  target->renderer_ = std::make_unique<Renderer>(target->output_.get(), nullptr, resources, log);
  return target;
}

WindowTarget::~WindowTarget() {
  renderer_.reset();
  output_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 WindowTarget::DrawableSize() const {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(output_.get(), &width, &height) != 0) SDL_GetWindowSize(window_.get(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 WindowTarget::PixelsPerWindowUnit() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  const Vec2 drawable = DrawableSize();
  if (width <= 0 || height <= 0) return {1, 1};
  return {drawable.x / static_cast<float>(width), drawable.y / static_cast<float>(height)};
}

double WindowTarget::RefreshPeriod() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 1.0 / 60.0;
  return 1.0 / mode.refresh_rate;
}

bool WindowTarget::Minimised() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0; }

void WindowTarget::Draw(const World& world) { renderer_->Draw(world); }

Status WindowTarget::SavePng(const std::filesystem::path& file) const {
  const Vec2 size = DrawableSize();
  SurfaceHandle frame(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                     SDL_PIXELFORMAT_RGB888));
  if (!frame) return Error{std::string("cannot make a picture of the window: ") + SDL_GetError()};
  if (SDL_RenderReadPixels(output_.get(), nullptr, SDL_PIXELFORMAT_RGB888, frame->pixels, frame->pitch) != 0) {
    return Error{std::string("cannot read the window back: ") + SDL_GetError()};
  }
  if (IMG_SavePNG(frame.get(), file.c_str()) != 0) return Error{"cannot write " + file.string() + ": " + IMG_GetError()};
  return {};
}

void WindowTarget::Present() { SDL_RenderPresent(output_.get()); }

}  // namespace engine
