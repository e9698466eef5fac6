#pragma once
// Usage events: one event name at a time, fire and forget. Each event is written to the device's
// log; the analytics client, once installed, receives it too.
#include <functional>
#include <string_view>

namespace quorrel {

class AnalyticsController {
 public:
  using Sink = std::function<void(std::string_view eventName)>;

  static void LogEvent(std::string_view eventName);
  // The current device's receiver of usage events (none = the log only).
  static void SetSink(Sink sink);
};

}  // namespace quorrel
