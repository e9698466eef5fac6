#include "common/AnalyticsController.h"

#include <string>

#include "engine/core/Device.h"

namespace quorrel {

namespace {
struct AnalyticsSink {
  AnalyticsController::Sink sink;
};
}  // namespace

void AnalyticsController::LogEvent(std::string_view eventName) {
  engine::Device& device = engine::Device::Current();
  device.GetLog().Info("Usage event: " + std::string(eventName));
  if (const auto& sink = device.Static<AnalyticsSink>().sink) sink(eventName);
}

void AnalyticsController::SetSink(Sink sink) { engine::Device::Current().Static<AnalyticsSink>().sink = std::move(sink); }

}  // namespace quorrel
