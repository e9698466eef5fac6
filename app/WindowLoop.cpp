#include "app/WindowLoop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/PlayerServicesSetup.h"
#include "app/WindowPlacementStore.h"
#include "engine/core/Device.h"
#include "engine/render/FrameSignature.h"
#include "shell/menu/PlatformServices.h"
#include "engine/render/SdlInput.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerInput.h"

namespace quorrel {

namespace {

// A stall (a dragged window, a debugger) advances the game by no more than this.
constexpr double kLongestFrame = 0.25;

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

double SecondsSince(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// F11 and Alt+Enter, the desktop's habits for fullscreen.
bool IsFullscreenToggle(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT));
}

// Minimising the window or leaving it is a phone's app going to the background: the game pauses
// what it pauses there, and saves, since the system may end an app in the background without a word.
class BackgroundWatch {
 public:
  explicit BackgroundWatch(engine::Device& device) : device_(device) {}

  void Handle(const SDL_Event& event) {
    if (event.type == SDL_APP_WILLENTERBACKGROUND) Set(true);
    if (event.type == SDL_APP_DIDENTERFOREGROUND) Set(false);
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_FOCUS_LOST: Set(true); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_FOCUS_GAINED: Set(false); break;
      default: break;
    }
  }

 private:
  void Set(bool background) {
    if (background == background_) return;
    background_ = background;
    engine::DeviceScope scope(device_);
    device_.GetWorld().SendApplicationPause(background);
    if (background) (void)SavePlayerProgress();
  }

  engine::Device& device_;
  bool background_ = false;
};

// The window's place for the next run; written with the settings now, as a quit may not come.
void RememberPlacement(engine::Device& device, const engine::WindowTarget& window) {
  engine::DeviceScope scope(device);
  RememberWindowPlacement(device.Settings(), window.CurrentPlacement());
  (void)device.Settings().Save();
}

}  // namespace

std::string MissingDisplayReason() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return {};
  return "DISPLAY is not set";
}

engine::Result<std::unique_ptr<engine::WindowTarget>> OpenGameWindow(engine::Device& device, const AppOptions& options) {
  if (const std::string reason = MissingDisplayReason(); !reason.empty()) return engine::Error{reason};
  engine::WindowTarget::Options window{
      .title = "Quorrel", .width = options.width, .height = options.height, .iconPath = "UI/AppIcon",
      .renderer = options.renderer};
  if (const auto remembered = LoadWindowPlacement(device.Settings()); remembered && !options.sizeGiven) {
    window.x = remembered->x;
    window.y = remembered->y;
    window.width = remembered->width;
    window.height = remembered->height;
    window.fullscreen = remembered->fullscreen;
  }
  return engine::WindowTarget::Open(window, device.GetResources(), device.GetLog());
}

// The screen stays on while the game asks for it (the start scene does, for the whole run).
void KeepScreenAwake(engine::Device& device) {
  engine::DeviceScope scope(device);
  const bool awake = PlatformServices::Current().keepScreenAwake;
  if (awake == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) return;
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

int RunWindowed(engine::Device& device, const AppOptions& options, engine::WindowTarget& window) {
  engine::SdlInput input(engine::PointerInput::Of(device), engine::KeyboardInput::Of(device));
  BackgroundWatch background(device);
  const double period = window.RefreshPeriod();
  Uint64 lastFrame = SDL_GetPerformanceCounter();
  double delta = period;
  std::uint64_t frames = 0;
  // A frame that would look like the one on screen is neither drawn nor presented, so a still
  // screen costs only its update; the window system's request to repaint draws it again.
  std::optional<std::uint64_t> shown;
  while (true) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const engine::Vec2 screen = window.DrawableSize();
    const engine::Vec2 density = window.PixelsPerWindowUnit();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        RememberPlacement(device, window);
        return 0;
      }
      background.Handle(event);
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) shown.reset();
      if (IsFullscreenToggle(event)) {
        window.SetFullscreen(!window.Fullscreen());
        RememberPlacement(device, window);
        continue;
      }
      input.Handle(event, density, screen);
    }
    device.GetWorld().SetScreenSize(screen);
    device.Step(delta);
    KeepScreenAwake(device);
    input.UpdateTextInput();
    ++frames;
    const bool last = options.LimitReached(frames, device.GetClock().RealTime());
    const std::uint64_t signature = engine::FrameSignature(device.GetWorld());
    const bool changed = !shown.has_value() || *shown != signature;
    if ((!window.Minimised() && changed) || last) {
      window.Draw(device.GetWorld());
      if (last && options.screenshot) {
        if (const engine::Status saved = window.SavePng(*options.screenshot); !saved) {
          std::fprintf(stderr, "quorrel: %s\n", saved.error().message.c_str());
          return 1;
        }
      }
      window.Present();
      shown = signature;
    }
    if (last) {
      RememberPlacement(device, window);
      return 0;
    }
    // Vertical sync may already have waited; sleep whatever is left of the period.
    const double spent = SecondsSince(frameStart);
    if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
    delta = std::min(SecondsSince(lastFrame), kLongestFrame);
    lastFrame = SDL_GetPerformanceCounter();
  }
}

}  // namespace quorrel
