/*
 * Routes analytics events into a sender kept in per-device state, which a late frame system polls.
 * Connecting replaces the sender and the sink, while the frame system is added once per device and
 * then works with whatever sender is current.
 */
#include "accounts/cloud/CloudAnalytics.h"

#include <memory>

#include "common/AnalyticsController.h"
#include "engine/core/Device.h"
#include "platform/cloud/CloudEventSender.h"

namespace quorrel {

namespace {

struct CloudAnalyticsState {
  std::unique_ptr<platform::cloud::CloudEventSender> sender;
  bool polled = false;  // the frame system that polls the sender is in place
};

}  // namespace

void ConnectAnalyticsToCloud(platform::cloud::CloudClient& client) {
  engine::Device& device = engine::Device::Current();
  auto& state = device.Static<CloudAnalyticsState>();
  // The clock gives seconds as a double, so they are cast to the steady clock's own ticks before
  // they become a time point.
  const auto realNow = [&device] {
    return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(device.GetClock().RealTime())));
  };
  state.sender = std::make_unique<platform::cloud::CloudEventSender>(client, platform::cloud::CloudEventSender::Options{},
                                                                     realNow);
  AnalyticsController::SetSink([&state](std::string_view name) {
    if (state.sender) state.sender->Add(name);
  });
  if (!state.polled) {
    // Stays set after a disconnect, so connecting again does not add a second system that would
    // poll the same sender twice a frame.
    state.polled = true;
    device.AddFrameSystem(
        engine::Device::Phase::Late,
        [&state] {
          if (state.sender) state.sender->Poll();
        },
        [&state](engine::WakeUp& wake) {
          if (state.sender) wake.NextFrame();
        });
  }
}

void DisconnectAnalyticsFromCloud() {
  auto& state = engine::Device::Current().Static<CloudAnalyticsState>();
  AnalyticsController::SetSink({});
  state.sender.reset();
}

}  // namespace quorrel
