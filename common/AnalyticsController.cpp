/*
 * Checks an event's name, then hands it to the current device's sink or, when that is empty,
 * appends a timestamped line to the local log. Both routes end in one success flag, which decides
 * whether a warning is written. The sink and the failure flag live together in the device's static
 * storage, so devices do not affect each other.
 */
#include "common/AnalyticsController.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>

#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"

namespace quorrel {

namespace {

constexpr std::size_t kMaxNameBytes = 100;
constexpr std::string_view kEventsLogName = "events.log";

struct AnalyticsState {
  AnalyticsController::Sink sink;  // empty: the local events log
  bool failureReported = false;    // one log line per run of failures, not one per event
};

// A fixed ASCII set, so the result does not depend on the locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// "2024-05-01T09:03:07.042Z"
std::string UtcTimestamp() {
  // Both the seconds and the milliseconds come from this one reading; two readings could straddle
  // a second and disagree.
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = now.time_since_epoch();
  // The remainder is the part within the second: 1714554187042 gives 42, printed as "042".
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets. A four-digit year gives 24
  // characters, well within the buffer.
  const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                                   utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                                   static_cast<int>(milliseconds));
  return std::string(buffer, static_cast<std::size_t>(length));
}

bool AppendToEventsLog(std::string_view name) {
  std::ofstream file(engine::Device::Current().DataDir() / kEventsLogName, std::ios::app | std::ios::binary);
  if (!file) return false;
  file << UtcTimestamp() << ' ' << name << '\n';
  // Flushing first lets the stream state below reflect a failed write, which could otherwise stay
  // hidden in the buffer until the file closes.
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace

void AnalyticsController::LogEvent(std::string_view name) {
  engine::Device& device = engine::Device::Current();
  // Checked before either route. A valid name has no space or newline, so an event in the local
  // log stays one line with two fields.
  if (!IsValidEventName(name)) {
    device.GetLog().Warning("Analytics event dropped, invalid name: \"" + engine::QuoteForLog(name) + "\"");
    return;
  }
  auto& state = device.Static<AnalyticsState>();
  bool sent = false;
  // Right for the local log; the catch blocks replace it when a sink throws.
  std::string reason = "could not write " + std::string(kEventsLogName);
  if (state.sink) {
    try {
      state.sink(name);
      sent = true;
    } catch (const std::exception& error) {
      reason = error.what();
    } catch (...) {
      reason = "unknown error";
    }
  } else {
    sent = AppendToEventsLog(name);
  }
  if (sent) {
    // A success ends the run: fail, fail, success, fail gives two warnings.
    state.failureReported = false;
  } else if (!state.failureReported) {
    state.failureReported = true;
    device.GetLog().Warning("Analytics events are not being sent: " + reason);
  }
}

void AnalyticsController::SetSink(Sink sink) {
  auto& state = engine::Device::Current().Static<AnalyticsState>();
  state.sink = std::move(sink);
  // The new sink's first failure is then reported even if the old one had already used up its
  // warning.
  state.failureReported = false;
}

bool AnalyticsController::IsValidEventName(std::string_view name) {
  // The size is in bytes: 100 passes, 101 does not.
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

std::string AnalyticsController::EventNameWithSuffix(std::string_view prefix, std::string_view suffix) {
  std::string name(prefix);
  // Only the suffix loses blanks. The prefix is kept as given, and the result is not validated
  // until LogEvent.
  for (const char c : suffix) {
    if (!IsBlank(c)) name += c;
  }
  return name;
}

}  // namespace quorrel
