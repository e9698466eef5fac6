#pragma once
// A headless device drawn by a real offscreen target into a PNG that the test reads back, with an
// asset directory of the test's own. Objects are placed by their bottom-left corner in screen
// pixels (y up) so expectations read like the layout.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <memory>
#include <string>

#include "engine/render/OffscreenTarget.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// SDL's colour is a plain C struct; these make it comparable and printable in expectations.
inline bool operator==(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline std::ostream& operator<<(std::ostream& out, SDL_Color c) {
  return out << "rgba(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a} << ")";
}

namespace engine {

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  RenderTest() {
    std::filesystem::create_directories(assetDir);
    world.SetScreenSize({kWidth, kHeight});
    auto created = OffscreenTarget::Create(kWidth, kHeight, resources, harness.device().GetLog());
    if (!created) ADD_FAILURE() << created.error().message;
    else target = std::move(created.value());
  }

  // An object whose rectangle is (x, y, width, height) in its parent's space, from the bottom left.
  GameObject& Place(const std::string& name, float x, float y, float width, float height, GameObject* parent = nullptr) {
    auto& object = world.Create(name, parent);
    auto& rect = object.Rect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {x, y};
    rect.sizeDelta = {width, height};
    return object;
  }
  Image& Panel(const std::string& name, float x, float y, float width, float height, Color colour,
               GameObject* parent = nullptr) {
    auto& image = Place(name, x, y, width, height, parent).AddComponent<Image>();
    image.color = colour;
    return image;
  }

  // Writes a one-colour picture as assets/<path>.png.
  void WritePicture(const std::string& path, SDL_Color colour, int width = 4, int height = 4) {
    const auto file = assetDir / (path + ".png");
    std::filesystem::create_directories(file.parent_path());
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0) << IMG_GetError();
  }

  // Runs a frame, draws it, saves it as a PNG and reads that back.
  void Render() {
    harness.Step();
    ASSERT_TRUE(target);
    target->Draw(world);
    const auto file = harness.DataDir() / "frame.png";
    const Status saved = target->SavePng(file);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    SurfaceHandle loaded(IMG_Load(file.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    frame.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }

  // The colour of the saved frame at a screen point (y up).
  SDL_Color At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(frame->pixels) + (kHeight - 1 - y) * frame->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    SDL_Color c{};
    SDL_GetRGBA(pixel, frame->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  Harness harness{{.name = "render"}};
  DeviceScope scope{harness.device()};
  World& world = harness.device().GetWorld();
  std::filesystem::path assetDir = harness.DataDir() / "assets";
  Resources resources{assetDir};
  std::unique_ptr<OffscreenTarget> target;
  SurfaceHandle frame;
};

constexpr SDL_Color kBlack{0, 0, 0, 255};
constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};

}  // namespace engine
