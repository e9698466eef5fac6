// CPU time of the scratch card at 1280 x 720 over the real menu, with the game's own pictures.
// - BM_ScratchStroke: one brush stroke on the mask (coverage grids and texels), as each frame of a
//   held finger makes.
// - BM_ScratchFrame: one frame of the scratch screen drawn by the software renderer, the mask's
//   texels uploaded afresh as they are every frame. Goal: 4 ms, a frame's share at 60 frames a second.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/scratch/ScratchCardEffect.h"
#include "economy/scratch/ScratchCardUnlockUI.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/testing/Harness.h"
#include "shell/menu/MainMenuUI.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct ScratchScreen {
  ScratchScreen() {
    quorrel::SetUpDevice(harness.device());
    harness.device().GetWorld().SetScreenSize({kWidth, kHeight});
    harness.device().Settings().SetInt(quorrel::MainMenuUI::kFirstTimeLaunchKey, 1);
    quorrel::StartGame(harness.device(), "start");
    harness.RunUntil([&] { return harness.Find("SinglePlayer") != nullptr; }, 10);
    quorrel::InventoryHandler& inventory = *quorrel::InventoryHandler::Instance();
    inventory.PurchaseItem(quorrel::InventoryHandler::C_SilverScratch, 1);
    screen = quorrel::ScratchCardUnlockUI::ShowUI();
    screen->SetCardInfo(*inventory.GetItem(quorrel::InventoryHandler::C_SilverScratch));
    harness.RunUntil([&] { return screen->DrawnPrize().has_value(); }, 3);
    target = std::move(engine::OffscreenTarget::Create(kWidth, kHeight, harness.device().GetResources(),
                                                       harness.device().GetLog())
                           .value());
  }

  engine::Harness harness{{.name = "scratch-bench"}};
  engine::DeviceScope scope{harness.device()};
  quorrel::ScratchCardUnlockUI* screen = nullptr;
  std::unique_ptr<engine::OffscreenTarget> target;
};

// Strokes sweep the bottom rows, clear of the prize, so the card is never used up.
engine::Vec2 StrokeAt(int i) { return {0.02f + 0.96f * static_cast<float>(i % 97) / 96.0f, 0.03f}; }

void BM_ScratchStroke(benchmark::State& state) {
  ScratchScreen scratch;
  int i = 0;
  for (auto _ : state) scratch.screen->scratch->ScratchAt(StrokeAt(i++));
}
BENCHMARK(BM_ScratchStroke);

void BM_ScratchFrame(benchmark::State& state) {
  ScratchScreen scratch;
  for (int frame = 0; frame < 30; ++frame) scratch.target->Draw(scratch.harness.device().GetWorld());
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scratch.screen->scratch->ScratchAt(StrokeAt(i++));
    state.ResumeTiming();
    scratch.target->Draw(scratch.harness.device().GetWorld());
  }
  state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_ScratchFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
