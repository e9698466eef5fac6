/*
 * Fans each message out to three places: the kept lines, an optional sink and stderr. The first
 * two get the bare message; level and device name appear only in the echo.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
constexpr std::size_t kKeptLines = 4096;
}

Log::Log(std::string deviceName) : deviceName_(std::move(deviceName)) {}

void Log::Info(std::string_view message) { Write("info", message); }
void Log::Warning(std::string_view message) { Write("warning", message); }
void Log::Error(std::string_view message) { Write("error", message); }

bool Log::Contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Write(std::string_view level, std::string_view message) {
  // Drops the oldest 2048 lines at once, so that a full log does not shift the whole vector on
  // every write.
  if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
  lines_.emplace_back(message);
  if (sink_) sink_(message);
  if (echo_) {
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", deviceName_.c_str(), static_cast<int>(level.size()),
                 level.data(), static_cast<int>(message.size()), message.data());
  }
}

}  // namespace engine
