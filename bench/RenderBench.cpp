// CPU time of drawing one frame of a busy screen at 1280 x 720 with the software renderer, all
// pictures and labels cached.
// - BM_BusyFrame: a background, 60 card pictures and 40 labels; the argument is how many of the
//   cards are turned, as in a fanned hand.
// - BM_TableFrame: the table during a deal: the felt, 26 cards fanned at -12 to +12 degrees, 8
//   avatars drawn smaller than their pictures and 10 labels.
// - BM_PrepareTurnedCard: resampling one card turned by 7 degrees, paid once per drawing, the
//   second frame it is drawn the same way.
// - BM_RealTableFrame: the game's own table scene and pictures while a match plays itself at 60
//   frames a second: the play-direction arrow turning, the ring of the seat on turn filling, cards
//   flying between hands and piles. Only the drawing is timed; the argument shows or hides the
//   arrow, for comparison. Goal: 2 ms with the arrow.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/core/Device.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/QuadResample.h"
#include "engine/testing/Harness.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A card-like picture: light with a coloured band and a transparent corner like rounded art.
void WritePicture(const std::filesystem::path& file, int width, int height) {
  std::filesystem::create_directories(file.parent_path());
  engine::SurfaceHandle card(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(card.get(), nullptr, SDL_MapRGBA(card->format, 250, 250, 250, 255));
  const SDL_Rect band{width / 12, width / 12, width - width / 6, height / 5};
  SDL_FillRect(card.get(), &band, SDL_MapRGBA(card->format, 200, 30, 40, 255));
  const SDL_Rect corner{0, 0, 4, 4};
  SDL_FillRect(card.get(), &corner, SDL_MapRGBA(card->format, 0, 0, 0, 0));
  IMG_SavePNG(card.get(), file.c_str());
}

void AddLabel(engine::World& world, engine::GameObject& root, int i, engine::Vec2 at) {
  auto& label = world.Create("Label" + std::to_string(i), &root);
  label.Rect().sizeDelta = {300, 40};
  label.Rect().anchoredPosition = at;
  auto& text = label.AddComponent<engine::Text>();
  text.text = "Player " + std::to_string(i) + "  \u2660 1,250";
  text.fontSize = 24;
}

// A device with a canvas and a background, and a target to draw it; `fill` adds the rest.
struct Scene {
  template <typename Fill>
  explicit Scene(Fill fill) {
    dir = std::filesystem::temp_directory_path() / ("quorrel-render-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WritePicture(dir / "assets/Cards/AS.png", 100, 140);
    WritePicture(dir / "assets/Avatars/A1.png", 128, 128);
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
    fill(world, root);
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

void MeasureFrames(benchmark::State& state, Scene& scene) {
  auto& world = scene.device->GetWorld();
  scene.target->Draw(world);  // fills the caches
  scene.target->Draw(world);
  for (auto _ : state) scene.target->Draw(world);
  state.counters["labels_cached"] = static_cast<double>(scene.target->GetRenderer().Texts().Size());
  state.counters["prepared"] = static_cast<double>(scene.target->GetRenderer().Prepared().Size());
}

void BM_BusyFrame(benchmark::State& state) {
  const int turnedCards = static_cast<int>(state.range(0));
  Scene scene([turnedCards](engine::World& world, engine::GameObject& root) {
    for (int i = 0; i < 60; ++i) {
      auto& card = world.Create("Card" + std::to_string(i), &root);
      card.Rect().sizeDelta = {100, 140};
      card.Rect().anchoredPosition = {static_cast<float>(-560 + (i % 12) * 100), static_cast<float>(-250 + (i / 12) * 120)};
      if (i >= 60 - turnedCards) card.Rect().localRotation = static_cast<float>((i - 56) * 8 + 4);
      card.AddComponent<engine::Image>().sprite = "Cards/AS";
    }
    for (int i = 0; i < 40; ++i) {
      AddLabel(world, root, i, {static_cast<float>(-480 + (i % 4) * 320), static_cast<float>(-330 + (i / 4) * 70)});
    }
  });
  MeasureFrames(state, scene);
}
BENCHMARK(BM_BusyFrame)->Arg(0)->Arg(8)->ArgName("turned")->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_TableFrame(benchmark::State& state) {
  Scene scene([](engine::World& world, engine::GameObject& root) {
    // Four hands of six or seven cards fanned about their seats, as dealt.
    for (int i = 0; i < 26; ++i) {
      const int seat = i % 4, slot = i / 4;
      auto& card = world.Create("Card" + std::to_string(i), &root);
      card.Rect().sizeDelta = {100, 140};
      const engine::Vec2 seats[4] = {{0, -230}, {-480, 0}, {0, 230}, {480, 0}};
      card.Rect().anchoredPosition = seats[seat] + engine::Vec2{static_cast<float>(slot - 3) * 38.5f, 0};
      card.Rect().localRotation = -12.0f + static_cast<float>(i) * (24.0f / 25.0f);
      card.AddComponent<engine::Image>().sprite = "Cards/AS";
    }
    for (int i = 0; i < 8; ++i) {
      auto& avatar = world.Create("Avatar" + std::to_string(i), &root);
      avatar.Rect().sizeDelta = {72, 72};
      avatar.Rect().anchoredPosition = {static_cast<float>(-560 + (i % 2) * 1120), static_cast<float>(-270 + (i / 2) * 180)};
      avatar.AddComponent<engine::Image>().sprite = "Avatars/A1";
    }
    for (int i = 0; i < 10; ++i) {
      AddLabel(world, root, i, {static_cast<float>(-480 + (i % 4) * 320), static_cast<float>(-330 + (i / 4) * 320)});
    }
  });
  MeasureFrames(state, scene);
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PrepareTurnedCard(benchmark::State& state) {
  engine::SurfaceHandle card(SDL_CreateRGBSurfaceWithFormat(0, 100, 140, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(card.get(), nullptr, 0xFFFAFAFAu);
  const float turn = 7.0f * 3.14159265f / 180.0f;
  const engine::ScreenQuad quad{{20.3f, 10.6f},
                                engine::Vec2{std::cos(turn), std::sin(turn)} * 100,
                                engine::Vec2{-std::sin(turn), std::cos(turn)} * 140};
  for (auto _ : state) benchmark::DoNotOptimize(engine::ResampleQuad(*card, quad, {255, 255, 255, 255}));
}
BENCHMARK(BM_PrepareTurnedCard)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A match on the real table that plays itself, the local seat included, and starts again when over.
class LiveTable {
 public:
  explicit LiveTable(bool arrowShown) : arrowShown_(arrowShown) {
    engine::DeviceScope scope(harness_.device());
    quorrel::SetUpDevice(harness_.device());
    harness_.device().GetWorld().SetScreenSize({kWidth, kHeight});
    quorrel::MatchSettings::Current().AllowPause = true;
    quorrel::PseudoRandom::SetSeed(4242);
    NewMatch();
    target_ = std::move(
        engine::OffscreenTarget::Create(kWidth, kHeight, harness_.device().GetResources(), harness_.device().GetLog())
            .value());
  }

  void NextFrame() {
    engine::DeviceScope scope(harness_.device());
    harness_.Step();
    auto* controller = quorrel::GameController::Instance();
    if (!controller || over_) return NewMatch();
    if (controller->HasActivePlayer() && controller->ActivePlayer().isLocal && controller->IsAwaitingChoice()) {
      controller->ActivePlayer().OnPlayButton();
    }
    ShowArrow();
  }

  void Draw() { target_->Draw(harness_.device().GetWorld()); }
  engine::OffscreenTarget& Target() { return *target_; }

 private:
  void NewMatch() {
    over_ = false;
    harness_.device().Scenes().LoadScene(quorrel::kTableSceneName);
    harness_.Step();
    if (auto* controller = quorrel::GameController::Instance()) {
      controller->onShowGameOver = [this](bool, int) { over_ = true; };
    }
    ShowArrow();
  }
  void ShowArrow() {
    if (auto* arrows = harness_.device().GetWorld().FindDeep("Direction")) arrows->SetActive(arrowShown_);
  }

  engine::Harness harness_{{.name = "render-bench-table", .frameStep = 1.0 / 60.0}};
  std::unique_ptr<engine::OffscreenTarget> target_;
  bool arrowShown_;
  bool over_ = false;
};

void BM_RealTableFrame(benchmark::State& state) {
  LiveTable table(state.range(0) != 0);
  for (int frame = 0; frame < 120; ++frame) {  // the deal, and the drawings the renderer keeps
    table.NextFrame();
    table.Draw();
  }
  for (auto _ : state) {
    state.PauseTiming();
    table.NextFrame();
    state.ResumeTiming();
    table.Draw();
  }
  state.counters["goal_ms"] = 2;
  state.counters["prepared"] = static_cast<double>(table.Target().GetRenderer().Prepared().Size());
  state.counters["prepared_MiB"] =
      static_cast<double>(table.Target().GetRenderer().Prepared().BytesUsed()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RealTableFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("arrow")
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
