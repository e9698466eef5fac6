#include "common/AnalyticsController.h"

#include <string>

#include "engine/core/Device.h"

namespace quorrel {

namespace {
struct AnalyticsSlot {
  AnalyticsController::Sender sender;
};
AnalyticsSlot& Slot() { return engine::Device::Current().Static<AnalyticsSlot>(); }
}  // namespace

void AnalyticsController::LogEvent(std::string_view name) {
  if (auto& sender = Slot().sender) {
    sender(name);
    return;
  }
  engine::DeviceLog().Info("Analytics event: " + std::string(name));
}

void AnalyticsController::SetSender(Sender sender) { Slot().sender = std::move(sender); }

}  // namespace quorrel
