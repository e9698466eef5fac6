// CPU time of drawing one frame of a busy table screen at 1280 x 720 with the software renderer:
// a background, 60 card pictures and 40 labels, all cached. The argument is how many of the cards
// are turned, as in a fanned hand: the software renderer fills turned pictures as triangles, which
// costs far more per pixel than its blitters.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Device.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A card face: white with a coloured band, 100 x 140 with a transparent corner like rounded art.
void WriteCard(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  engine::SurfaceHandle card(SDL_CreateRGBSurfaceWithFormat(0, 100, 140, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(card.get(), nullptr, SDL_MapRGBA(card->format, 250, 250, 250, 255));
  const SDL_Rect band{8, 8, 84, 30};
  SDL_FillRect(card.get(), &band, SDL_MapRGBA(card->format, 200, 30, 40, 255));
  const SDL_Rect corner{0, 0, 4, 4};
  SDL_FillRect(card.get(), &corner, SDL_MapRGBA(card->format, 0, 0, 0, 0));
  IMG_SavePNG(card.get(), file.c_str());
}

struct Scene {
  explicit Scene(int turnedCards) {
    dir = std::filesystem::temp_directory_path() / ("quorrel-render-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteCard(dir / "assets/Cards/AS.png");
    device = std::make_unique<engine::Device>(engine::DeviceOptions{
        .name = "bench", .dataDir = dir / "data", .assetDir = dir / "assets", .randomSeed = 1, .echoLog = true});
    engine::DeviceScope scope(*device);
    auto& world = device->GetWorld();
    world.SetScreenSize({kWidth, kHeight});
    auto& root = world.Create("CanvasUIRoot");
    root.AddComponent<engine::Canvas>();
    auto& background = world.Create("Background", &root);
    background.Rect().Stretch();
    background.AddComponent<engine::Image>().color = {0.12f, 0.42f, 0.23f, 1};
    for (int i = 0; i < 60; ++i) {
      auto& card = world.Create("Card" + std::to_string(i), &root);
      card.Rect().sizeDelta = {100, 140};
      card.Rect().anchoredPosition = {static_cast<float>(-560 + (i % 12) * 100), static_cast<float>(-250 + (i / 12) * 120)};
      if (i >= 60 - turnedCards) card.Rect().localRotation = static_cast<float>((i - 56) * 8 + 4);
      card.AddComponent<engine::Image>().sprite = "Cards/AS";
    }
    for (int i = 0; i < 40; ++i) {
      auto& label = world.Create("Label" + std::to_string(i), &root);
      label.Rect().sizeDelta = {300, 40};
      label.Rect().anchoredPosition = {static_cast<float>(-480 + (i % 4) * 320), static_cast<float>(-330 + (i / 4) * 70)};
      auto& text = label.AddComponent<engine::Text>();
      text.text = "Player " + std::to_string(i) + "  \u2660 1,250";
      text.fontSize = 24;
    }
    device->Step(1.0 / 60.0);
    target = std::move(engine::OffscreenTarget::Create(kWidth, kHeight, device->GetResources(), device->GetLog()).value());
  }
  ~Scene() {
    target.reset();
    device.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Device> device;
  std::unique_ptr<engine::OffscreenTarget> target;
};

void BM_TableFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  auto& world = scene.device->GetWorld();
  scene.target->Draw(world);  // fills the picture and label caches
  for (auto _ : state) scene.target->Draw(world);
  state.counters["labels_cached"] = static_cast<double>(scene.target->GetRenderer().Texts().Size());
}
BENCHMARK(BM_TableFrame)->Arg(0)->Arg(8)->ArgName("turned")->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
