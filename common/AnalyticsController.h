#pragma once
// Usage events for the cloud backend's analytics: one event name, fire and forget. Until a backend
// is attached to the device the name is only logged.
#include <functional>
#include <string_view>

namespace quorrel {

class AnalyticsController {
 public:
  using Sender = std::function<void(std::string_view name)>;

  static void LogEvent(std::string_view name);
  // The device's sender; none logs the name instead.
  static void SetSender(Sender sender);
};

}  // namespace quorrel
