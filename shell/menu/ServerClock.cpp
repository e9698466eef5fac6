/*
 * Gives callers a server clock that can be used at once: the one installed on the current device,
 * or a shared fallback that reports the date as not fetched. Callers therefore need no null check,
 * but must ask IsDateFetched before using Now.
 */
#include "shell/menu/ServerClock.h"

#include "engine/core/Device.h"

namespace quorrel {

namespace {

class UnknownServerClock final : public ServerClock {
 public:
  bool IsDateFetched() const override { return false; }
  std::chrono::sys_seconds Now() const override { return {}; }
  bool IsNewDay() const override { return false; }
};

struct InstalledServerClock {
  std::shared_ptr<const ServerClock> clock;
};

}  // namespace

const ServerClock& ServerClock::Current() {
  static const UnknownServerClock unknown;
  const auto& installed = engine::Device::Current().Static<InstalledServerClock>().clock;
  return installed ? *installed : unknown;
}

void ServerClock::Install(std::shared_ptr<const ServerClock> clock) {
  engine::Device::Current().Static<InstalledServerClock>().clock = std::move(clock);
}

// Rounds down to the start of the UTC day and measures to the start of the next one: 23:59:30
// gives 30. The result lies between 1 and 86400, never 0.
std::int64_t ServerClock::SecondsToNextMidnight(std::chrono::sys_seconds now) {
  const auto today = std::chrono::floor<std::chrono::days>(now);
  return (today + std::chrono::days{1} - now).count();
}

}  // namespace quorrel
