/*
 * Opens a resizable window and owns what is needed to draw a world into it: the started libraries,
 * the window, SDL's renderer and the engine's renderer on top. Open builds these in order of
 * dependence, and when a step fails the destructor of the half-built target undoes the earlier
 * ones. Outside its own updates, windowed_ holds the place and size the window had before going
 * fullscreen, for the way back and for reporting. A frame goes through Draw and then Present.
 */
#include "engine/render/WindowTarget.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
bool OnSomeDisplay(const SDL_Rect& window) {
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    // Touching a display by a part is enough; a display whose bounds cannot be read is passed
    // over.
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_HasIntersection(&window, &bounds)) return true;
  }
  return false;
}
}  // namespace

Result<std::unique_ptr<WindowTarget>> WindowTarget::Open(const Options& options, const Resources& resources, Log& log) {
  auto libraries = SdlLibraries::Start();
  if (!libraries) return libraries.error();
  std::unique_ptr<WindowTarget> target(new WindowTarget());
  // The target holds the libraries from here on, so each later return gives them back too.
  target->libraries_ = std::move(libraries.value());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("no video driver: ") + SDL_GetError()};
  // Set only after the start succeeded, so that the destructor stops the video subsystem only if
  // this target started it.
  target->videoStarted_ = true;
  // A missing coordinate centres the window along that axis alone. The constant is unsigned in
  // SDL, hence the cast.
  int x = options.x.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
  int y = options.y.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
  // A place remembered from a display that is gone would open the window out of sight.
  if (options.x && options.y && !OnSomeDisplay({x, y, options.width, options.height})) {
    x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  }
  target->window_.reset(SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!target->window_) return Error{std::string("cannot open a window: ") + SDL_GetError()};
  // Reads back the place SDL really chose, with real coordinates in place of the centring
  // constant.
  target->windowed_ = target->CurrentPlacement();
  if (!options.iconPath.empty()) target->SetIcon(options.iconPath, resources, log);
  if (options.fullscreen) target->SetFullscreen(true);
  target->output_.reset(SDL_CreateRenderer(target->window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
  // The first try takes whichever driver can wait for the display's refresh. The fallback draws on
  // the processor and does not ask for that wait.
  if (!target->output_) target->output_.reset(SDL_CreateRenderer(target->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!target->output_) return Error{std::string("cannot draw into the window: ") + SDL_GetError()};
  target->renderer_ = std::make_unique<Renderer>(target->output_.get(), nullptr, resources, log);
  return target;
}

WindowTarget::~WindowTarget() {
  // Each part uses the one released after it. Left to the members' own destructors, the window
  // would go only after the video subsystem had been stopped below.
  renderer_.reset();
  output_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 WindowTarget::DrawableSize() const {
  int width = 0, height = 0;
  // If the renderer cannot tell its size, the size in window units stands in for it.
  if (SDL_GetRendererOutputSize(output_.get(), &width, &height) != 0) SDL_GetWindowSize(window_.get(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 WindowTarget::PixelsPerWindowUnit() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  const Vec2 drawable = DrawableSize();
  if (width <= 0 || height <= 0) return {1, 1};
  // A window 640 units wide with 1280 pixels of output gives 2. A size of zero has been answered
  // with 1 above, before it could divide.
  return {drawable.x / static_cast<float>(width), drawable.y / static_cast<float>(height)};
}

double WindowTarget::RefreshPeriod() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_.get());
  // SDL gives a refresh rate of 0 when it does not know it; that and any failed call count as 60 a
  // second.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 1.0 / 60.0;
  return 1.0 / mode.refresh_rate;
}

bool WindowTarget::Minimised() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0; }

bool WindowTarget::HasInputFocus() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void WindowTarget::SetIcon(const std::string& path, const Resources& resources, Log& log) {
  const auto file = resources.Locate(path, ".png");
  // A file that was not found and one that would not load both leave the handle null, and the
  // message then picks the matching reason. The window opens without an icon in either case.
  SurfaceHandle icon(file ? IMG_Load(file.value().c_str()) : nullptr);
  if (!icon) {
    log.Error("No window icon: " + (file ? std::string(IMG_GetError()) : file.error().message));
    return;
  }
  // SDL makes its own copy, so the surface may be freed on return.
  SDL_SetWindowIcon(window_.get(), icon.get());
}

void WindowTarget::SetFullscreen(bool fullscreen) {
  if (fullscreen == Fullscreen()) return;
  // Has to come before the switch, while the window still reports its own place and size.
  if (fullscreen) windowed_ = CurrentPlacement();
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Not every window system puts a window that started fullscreen back to its own size.
  if (!fullscreen) {
    SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
  }
}

bool WindowTarget::Fullscreen() const {
  // The flag includes the bit of plain SDL_WINDOW_FULLSCREEN, so either kind of fullscreen counts.
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowTarget::Placement WindowTarget::CurrentPlacement() const {
  if (Fullscreen()) {
    // In fullscreen SDL reports the size of the display, so the remembered windowed place is given
    // instead, marked as fullscreen.
    Placement placement = windowed_;
    placement.fullscreen = true;
    return placement;
  }
  Placement placement;
  SDL_GetWindowPosition(window_.get(), &placement.x, &placement.y);
  SDL_GetWindowSize(window_.get(), &placement.width, &placement.height);
  return placement;
}

void WindowTarget::Draw(const World& world) { renderer_->Draw(world); }

Status WindowTarget::SavePng(const std::filesystem::path& file) const {
  const Vec2 size = DrawableSize();
  SurfaceHandle frame(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                     SDL_PIXELFORMAT_RGB888));
  if (!frame) return Error{std::string("cannot make a picture of the window: ") + SDL_GetError()};
  // Reads what has been drawn but not yet shown. SDL does not keep that content after Present, so
  // the picture has to be taken between Draw and Present. The format must match the surface made
  // above.
  if (SDL_RenderReadPixels(output_.get(), nullptr, SDL_PIXELFORMAT_RGB888, frame->pixels, frame->pitch) != 0) {
    return Error{std::string("cannot read the window back: ") + SDL_GetError()};
  }
  if (IMG_SavePNG(frame.get(), file.c_str()) != 0) return Error{"cannot write " + file.string() + ": " + IMG_GetError()};
  return {};
}

void WindowTarget::Present() { SDL_RenderPresent(output_.get()); }

}  // namespace engine
