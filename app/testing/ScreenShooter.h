#pragma once
// The whole app on a headless device at one screen size, drawn offscreen into PNG pictures that a
// person can look at: they go to the directory named by QUORREL_SCREENSHOT_DIR when it is set
// (else to the device's temporary data directory), named after the shot and the size. The last
// picture is kept in memory for checks by colour.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameSetup.h"
#include "app/testing/MainMenuLaunch.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlHandles.h"
#include "engine/testing/Harness.h"

namespace quorrel::testing {

struct ScreenSize {
  int width;
  int height;
};

inline std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ScreenShooter : public ::testing::TestWithParam<ScreenSize> {
 protected:
  ScreenShooter() {
    SetUpDevice(harness.device());
    harness.device().GetWorld().SetScreenSize(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
  }

  // Draws the current frame and saves it as "<name>_<width>x<height>.png".
  void Shoot(const std::string& name) {
    const ScreenSize size = GetParam();
    auto target = engine::OffscreenTarget::Create(size.width, size.height, harness.device().GetResources(),
                                                  harness.device().GetLog());
    ASSERT_TRUE(target) << target.error().message;
    target.value()->Draw(harness.device().GetWorld());
    const char* dir = std::getenv("QUORREL_SCREENSHOT_DIR");
    const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : harness.DataDir();
    std::filesystem::create_directories(folder);
    const auto file = folder / (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
    ASSERT_TRUE(target.value()->SavePng(file).ok());
    engine::SurfaceHandle loaded(IMG_Load(file.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    frame.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }

  // The last picture's colour at a screen point (y up), clamped to the picture.
  SDL_Color At(engine::Vec2 point) const {
    const ScreenSize size = GetParam();
    const int x = std::clamp(static_cast<int>(point.x), 0, size.width - 1);
    const int y = std::clamp(static_cast<int>(point.y), 0, size.height - 1);
    const auto* row = static_cast<const Uint8*>(frame->pixels) + (size.height - 1 - y) * frame->pitch;
    SDL_Color c{};
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], frame->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  // The object's corners lie on the screen.
  bool FullyOnScreen(const engine::GameObject& object) const {
    engine::Vec2 corners[4];
    object.Rect().WorldCorners(corners);
    const ScreenSize size = GetParam();
    for (const engine::Vec2 corner : corners) {
      if (corner.x < -0.5f || corner.y < -0.5f || corner.x > static_cast<float>(size.width) + 0.5f ||
          corner.y > static_cast<float>(size.height) + 0.5f) {
        return false;
      }
    }
    return true;
  }

  // The screen-aligned boxes of the two objects overlap.
  static bool Overlap(const engine::GameObject& a, const engine::GameObject& b) {
    const auto box = [](const engine::GameObject& object) {
      engine::Vec2 corners[4];
      object.Rect().WorldCorners(corners);
      engine::Vec2 low = corners[0], high = corners[0];
      for (const engine::Vec2 c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
      }
      return std::pair{low, high};
    };
    const auto [aLow, aHigh] = box(a);
    const auto [bLow, bHigh] = box(b);
    return aLow.x < bHigh.x && bLow.x < aHigh.x && aLow.y < bHigh.y && bLow.y < aHigh.y;
  }

  void OpenMenu() { ASSERT_TRUE(OpenMainMenu(harness)); }

  bool TapWhenShown(std::string_view control) {
    if (!harness.RunUntil([&] { return harness.Find(control) != nullptr; }, 5)) return false;
    harness.Advance(0.5);
    return harness.Tap(control);
  }

  engine::Harness harness{{.name = "shots", .frameStep = 1.0 / 30.0}};
  engine::DeviceScope scope{harness.device()};
  engine::SurfaceHandle frame;
};

inline const ScreenSize kShotSizes[] = {{960, 540}, {1280, 720}, {2400, 1080}};

}  // namespace quorrel::testing
