#pragma once
// Usage events, fire and forget. Each device sends its events to one sink: by default a line per
// event appended to "events.log" in the device's data directory; the cloud backend's analytics
// replaces it when it starts. Sending never fails for the caller.
#include <functional>
#include <string>
#include <string_view>

namespace quorrel {

class AnalyticsController {
 public:
  using Sink = std::function<void(std::string_view name)>;

  AnalyticsController() = delete;

  // Sends the event when its name is valid; an invalid name is dropped with one log line.
  static void LogEvent(std::string_view name);

  // Replaces the current device's sink; an empty sink restores the local events log.
  static void SetSink(Sink sink);

  // 1 to 100 bytes of ASCII letters, digits, '_', '-' and '.'.
  static bool IsValidEventName(std::string_view name);

  // prefix followed by suffix with every blank removed: ("ItemPurchased_", "Golden Card") gives
  // "ItemPurchased_GoldenCard".
  static std::string EventNameWithSuffix(std::string_view prefix, std::string_view suffix);
};

}  // namespace quorrel
