/*
 * Steps the device at a fixed 60 frames a second until a limit or a signal ends the loop, then
 * draws the requested screenshot from the final state.
 */
#include "app/HeadlessLoop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/core/Device.h"
#include "engine/render/OffscreenTarget.h"

namespace quorrel {

namespace {

constexpr double kFrameStep = 1.0 / 60.0;

// Set from a signal handler, which may interrupt the loop at any point, so the handler does
// nothing more than raise this flag.
std::atomic<bool> stopRequested{false};

extern "C" void RequestStop(int) { stopRequested = true; }

}  // namespace

int RunHeadless(engine::Device& device, const AppOptions& options) {
  device.GetWorld().SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  stopRequested = false;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  const bool realPace = !options.HasLimit();
  const auto frameStep = std::chrono::duration<double>(kFrameStep);
  auto nextFrame = std::chrono::steady_clock::now();
  std::uint64_t frames = 0;
  while (!stopRequested) {
    device.Step(kFrameStep);
    ++frames;
    if (options.LimitReached(frames, device.GetClock().RealTime())) break;
    if (realPace) {
      // The next time is counted from the previous target and not from now, so a slow frame is
      // caught up instead of delaying all later ones.
      nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameStep);
      std::this_thread::sleep_until(nextFrame);
    }
  }
  // From here an interrupt ends the process again, even while the screenshot is being drawn.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (!options.screenshot) return 0;

  auto target = engine::OffscreenTarget::Create(options.width, options.height, device.GetResources(), device.GetLog());
  if (!target) {
    std::fprintf(stderr, "quorrel: %s\n", target.error().message.c_str());
    return 1;
  }
  target.value()->Draw(device.GetWorld());
  if (const engine::Status saved = target.value()->SavePng(*options.screenshot); !saved) {
    std::fprintf(stderr, "quorrel: %s\n", saved.error().message.c_str());
    return 1;
  }
  return 0;
}

}  // namespace quorrel
