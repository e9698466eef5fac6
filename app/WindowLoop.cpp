#include "app/WindowLoop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/PlayerServicesSetup.h"
#include "engine/core/Device.h"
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

// The system may end an app in the background without a word.
void SaveWhenLeftForBackground(engine::Device& device) {
  engine::DeviceScope scope(device);
  (void)SavePlayerProgress();
}

}  // namespace

std::string MissingDisplayReason() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return {};
  return "DISPLAY is not set";
}

engine::Result<std::unique_ptr<engine::WindowTarget>> OpenGameWindow(engine::Device& device, const AppOptions& options) {
  if (const std::string reason = MissingDisplayReason(); !reason.empty()) return engine::Error{reason};
  return engine::WindowTarget::Open({.title = "Quorrel", .width = options.width, .height = options.height},
                                    device.GetResources(), device.GetLog());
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
  const double period = window.RefreshPeriod();
  Uint64 lastFrame = SDL_GetPerformanceCounter();
  double delta = period;
  std::uint64_t frames = 0;
  while (true) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const engine::Vec2 screen = window.DrawableSize();
    const engine::Vec2 density = window.PixelsPerWindowUnit();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
      if (event.type == SDL_APP_WILLENTERBACKGROUND) SaveWhenLeftForBackground(device);
      input.Handle(event, density, screen);
    }
    device.GetWorld().SetScreenSize(screen);
    device.Step(delta);
    KeepScreenAwake(device);
    input.UpdateTextInput();
    ++frames;
    const bool last = options.LimitReached(frames, device.GetClock().GameTime());
    if (!window.Minimised() || last) {
      window.Draw(device.GetWorld());
      if (last && options.screenshot) {
        if (const engine::Status saved = window.SavePng(*options.screenshot); !saved) {
          std::fprintf(stderr, "quorrel: %s\n", saved.error().message.c_str());
          return 1;
        }
      }
      window.Present();
    }
    if (last) return 0;
    // Vertical sync may already have waited; sleep whatever is left of the period.
    const double spent = SecondsSince(frameStart);
    if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
    delta = std::min(SecondsSince(lastFrame), kLongestFrame);
    lastFrame = SDL_GetPerformanceCounter();
  }
}

}  // namespace quorrel
